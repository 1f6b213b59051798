// npm: roughjs playwright-core perfect-freehand
// Reference side of the paint comparison: the same 10,000-element scene that
// BM_PaintScene/10000 paints (dumped by plenk-bench), drawn by roughjs on a 2D
// canvas of 1920 x 1080 in headless Chromium (Debian's chromium), one full
// paint per measurement, flushed by reading a pixel back. Prints
//   paint-10000 BM_PaintScene/10000 <median ns per paint>
//   paint-10000-warm BM_PaintScene/10000 <median ns per paint>
// the second with every roughjs drawable and freehand outline generated once
// before the timed paints, which only draw them.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const work = process.env.PLENK_COMPARE_WORK ?? process.cwd();
const fromWork = createRequire(`${work}/`);
const playwright = await import(pathToFileURL(fromWork.resolve('playwright-core')).href);
const chromium = playwright.chromium ?? playwright.default.chromium;
const roughBundle = fromWork.resolve('roughjs/bundled/rough.js');
const freehandMain = fromWork.resolve('perfect-freehand');

const dump = mkdtempSync(join(tmpdir(), 'plenk-paint-'));
execFileSync(process.env.PLENK_BENCH, ['--benchmark_filter=^BM_PaintScene/10000$', '--benchmark_min_time=0.01'], {
  env: { ...process.env, PLENK_BENCH_DUMP_DIR: dump },
  stdio: 'ignore',
});
const doc = JSON.parse(readFileSync(join(dump, 'paint-10000.plenk'), 'utf8'));
const camera = JSON.parse(readFileSync(join(dump, 'paint-10000.camera.json'), 'utf8'));

const profile = mkdtempSync(join(tmpdir(), 'plenk-chromium-'));
// A fresh profile folder for this run (playwright passes it as --user-data-dir).
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const page = browser.pages()[0] ?? await browser.newPage();
  await page.setContent('<canvas id="c" width="1920" height="1080"></canvas>');
  await page.addScriptTag({ path: roughBundle });
  // perfect-freehand ships CommonJS; wrap it as a global for the page.
  const fhSource = readFileSync(freehandMain.replace(/\.m?js$/, '.js'), 'utf8');
  await page.addScriptTag({ content: `(function(){const module={exports:{}};const exports=module.exports;\n${fhSource}\n;window.freehand=module.exports;})();` });

  const median = await page.evaluate(({ elements, camera }) => {
    const canvas = document.getElementById('c');
    const ctx = canvas.getContext('2d');
    const rc = rough.canvas(canvas);
    const generator = rc.generator;
    // Warm paints draw drawables generated once beforehand, as a web
    // whiteboard keeps them per element; cold paints generate every shape.
    // Calls are numbered in paint order, which is the same on every paint.
    let kept = null;
    let call = 0;
    const sk = (kind, ...args) => {
      if (!kept) { rc[kind](...args); return; }
      const k = call++;
      let d = kept.get(k);
      if (!d) { d = generator[kind](...args); kept.set(k, d); }
      rc.draw(d);
    };
    let strokes = null;
    const getStroke = window.freehand.getStroke ?? window.freehand.default;
    const painted = (c) => c && c !== 'transparent' && c !== 'none';
    const dash = (e) => {
      const w = Math.max(e.strokeWidth ?? 2, 1);
      return e.strokeStyle === 'dashed' ? [w * 4, w * 4] : e.strokeStyle === 'dotted' ? [w, w * 3] : undefined;
    };
    const options = (e) => {
      const sw = e.strokeWidth ?? 2;
      const o = { seed: e.seed || 1, roughness: e.roughness ?? 1, stroke: e.strokeColor ?? '#1e1e1e',
        strokeWidth: sw, hachureAngle: -41, hachureGap: Math.max(1, sw * 4) };
      const d = dash(e);
      if (d) o.strokeLineDash = d;
      if (painted(e.backgroundColor) && e.fillStyle !== 'none') {
        o.fill = e.backgroundColor;
        o.fillStyle = e.fillStyle ?? 'hachure';
        o.fillWeight = o.fillStyle === 'dots' ? Math.max(1.5, sw) : sw / 2;
      }
      return o;
    };
    const font = (e, bold) => `${bold ? 'bold ' : ''}${e.fontSize ?? 20}px ${e.fontFamily ?? 'sans-serif'}`;
    const textLines = (e, text, cx, cy) => {
      if (!text) return;
      const lines = String(text).split('\n');
      const lh = (e.fontSize ?? 20) * 1.25;
      ctx.font = font(e);
      ctx.fillStyle = e.strokeColor ?? '#1e1e1e';
      ctx.textAlign = 'center';
      ctx.textBaseline = 'middle';
      lines.forEach((l, i) => ctx.fillText(l, cx, cy + (i - (lines.length - 1) / 2) * lh));
    };
    const byId = new Map(elements.map((e) => [e.id, e]));
    const stadium = (x, y, w, h) => {
      const r = Math.min(Math.abs(h) / 2, Math.abs(w) / 2);
      return `M ${x + r} ${y} L ${x + w - r} ${y} A ${r} ${r} 0 0 1 ${x + w - r} ${y + h} L ${x + r} ${y + h} A ${r} ${r} 0 0 1 ${x + r} ${y} Z`;
    };
    const drawElement = (e) => {
      const x = e.x ?? 0, y = e.y ?? 0, w = e.width ?? 0, h = e.height ?? 0;
      const o = options(e);
      switch (e.type) {
        case 'rectangle': sk('rectangle', x, y, w, h, o); textLines(e, e.label, x + w / 2, y + h / 2); break;
        case 'ellipse': case 'connector':
          sk('ellipse', x + w / 2, y + h / 2, Math.abs(w), Math.abs(h), o); textLines(e, e.label, x + w / 2, y + h / 2); break;
        case 'diamond':
          sk('polygon', [[x + w / 2, y], [x + w, y + h / 2], [x + w / 2, y + h], [x, y + h / 2]], o);
          textLines(e, e.label, x + w / 2, y + h / 2); break;
        case 'parallelogram': {
          const s = Math.min(Math.abs(w) * 0.25, Math.abs(h));
          sk('polygon', [[x + s, y], [x + w, y], [x + w - s, y + h], [x, y + h]], o);
          textLines(e, e.label, x + w / 2, y + h / 2); break;
        }
        case 'stadium': sk('path', stadium(x, y, w, h), o); textLines(e, e.label, x + w / 2, y + h / 2); break;
        case 'path': {
          const d = (e.subpaths ?? []).filter((s) => s.length).map((s) =>
            `M ${s.map(([px, py]) => `${x + px} ${y + py}`).join(' L ')} Z`).join(' ');
          if (d) sk('path', d, o);
          textLines(e, e.label, x + w / 2, y + h / 2); break;
        }
        case 'line': case 'arrow': {
          const pts = (e.points ?? []).map(([px, py]) => [x + px, y + py]);
          if (pts.length < 2) break;
          const lo = { ...o }; delete lo.fill;
          sk('linearPath', pts, lo);
          const head = (tip, from) => {
            const a = Math.atan2(tip[1] - from[1], tip[0] - from[0]), l = 10 + 2 * (e.strokeWidth ?? 2);
            sk('linearPath', [[tip[0] - l * Math.cos(a - 0.45), tip[1] - l * Math.sin(a - 0.45)], tip,
              [tip[0] - l * Math.cos(a + 0.45), tip[1] - l * Math.sin(a + 0.45)]], lo);
          };
          if ((e.endArrowhead ?? (e.type === 'arrow' ? 'arrow' : 'none')) !== 'none') head(pts[pts.length - 1], pts[pts.length - 2]);
          if ((e.startArrowhead ?? 'none') !== 'none') head(pts[0], pts[1]);
          const a = pts[0], b = pts[pts.length - 1];
          textLines(e, e.label, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2);
          break;
        }
        case 'draw': {
          let path = strokes?.get(e.id);
          if (!path) {
            const pts = (e.points ?? []).map(([px, py], i) => [x + px, y + py, (e.pressures ?? [])[i] ?? 0.5]);
            const outline = getStroke(pts, { size: (e.strokeWidth ?? 2) * 4.5, thinning: 0.6, smoothing: 0.5,
              streamline: 0.5, simulatePressure: !(e.pressures && e.pressures.length), last: false });
            path = new Path2D();
            if (outline.length) {
              path.moveTo(outline[0][0], outline[0][1]);
              for (const p of outline) path.lineTo(p[0], p[1]);
              path.closePath();
            }
            if (strokes) strokes.set(e.id, path);
          }
          ctx.fillStyle = e.strokeColor ?? '#1e1e1e'; ctx.fill(path, 'nonzero');
          break;
        }
        case 'text': textLines(e, e.text, x + w / 2, y + h / 2); break;
        case 'note':
          ctx.fillStyle = painted(e.backgroundColor) ? e.backgroundColor : '#fff3bf';
          ctx.fillRect(x, y, w, h); ctx.strokeStyle = e.strokeColor ?? '#1e1e1e'; ctx.strokeRect(x, y, w, h);
          textLines(e, e.text, x + w / 2, y + h / 2); break;
        case 'image':
          ctx.fillStyle = '#f1f1f5'; ctx.fillRect(x, y, w, h);
          ctx.strokeStyle = '#c9c9d6'; ctx.lineWidth = 1; ctx.strokeRect(x, y, w, h); break;
        case 'object': case 'entity': {
          const rows = [e.objectName, ...(e.attributes ?? []), ...((e.methods ?? []).map((m) => m.text))];
          const lh = (e.fontSize ?? 16) * 1.25, bw = Math.max(w, 160), bh = Math.max(h, rows.length * lh + 16);
          sk('rectangle', x, y, bw, bh, o);
          ctx.strokeStyle = e.strokeColor ?? '#1e1e1e'; ctx.lineWidth = 1;
          ctx.beginPath(); ctx.moveTo(x, y + lh + 8); ctx.lineTo(x + bw, y + lh + 8); ctx.stroke();
          ctx.font = font(e); ctx.fillStyle = e.strokeColor ?? '#1e1e1e'; ctx.textAlign = 'left'; ctx.textBaseline = 'middle';
          rows.forEach((r, i) => r && ctx.fillText(r, x + 8, y + 8 + (i + 0.5) * lh));
          break;
        }
        case 'mindNode': {
          const parent = e.mindParent && byId.get(e.mindParent);
          if (parent) {
            ctx.beginPath(); ctx.moveTo(parent.x + (parent.width ?? 0) / 2, parent.y + (parent.height ?? 0) / 2);
            ctx.quadraticCurveTo(parent.x, y + h, x, y + h); ctx.lineWidth = 3;
            ctx.strokeStyle = e.branchColor ?? '#1e1e1e'; ctx.stroke();
          }
          textLines(e, e.text, x + w / 2, y + h / 2);
          break;
        }
        default: textLines(e, e.label, x + w / 2, y + h / 2);
      }
    };
    const paint = () => {
      call = 0;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.clearRect(0, 0, canvas.width, canvas.height);
      const s = camera.zoom;
      ctx.setTransform(s, 0, 0, s, -camera.x * s, -camera.y * s);
      for (const e of elements) {
        ctx.save();
        ctx.globalAlpha = Math.min(1, Math.max(0, (e.opacity ?? 100) / 100));
        if (e.angle) {
          const cx = (e.x ?? 0) + (e.width ?? 0) / 2, cy = (e.y ?? 0) + (e.height ?? 0) / 2;
          ctx.translate(cx, cy); ctx.rotate(e.angle); ctx.translate(-cx, -cy);
        }
        drawElement(e);
        ctx.restore();
      }
      ctx.getImageData(0, 0, 1, 1);  // wait for the canvas to finish drawing
    };
    const medianPaint = () => {
      paint(); paint();
      const times = [];
      for (let i = 0; i < 9; i++) {
        const t0 = performance.now();
        paint();
        times.push(performance.now() - t0);
      }
      times.sort((a, b) => a - b);
      return times[4] * 1e6;
    };
    const cold = medianPaint();
    kept = new Map();
    strokes = new Map();
    const warm = medianPaint();
    return { cold, warm };
  }, { elements: doc.elements, camera });
  console.log(`paint-10000 BM_PaintScene/10000 ${Math.round(median.cold)}`);
  console.log(`paint-10000-warm BM_PaintScene/10000 ${Math.round(median.warm)}`);
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
  rmSync(dump, { recursive: true, force: true });
}
