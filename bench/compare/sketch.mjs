// npm: roughjs
// Reference side of the sketch comparison: the roughjs generator on the same
// shapes and options as bench/bench_sketch.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The package lives in the run's temporary folder (the working directory), not
// next to this script, so resolve it from there.
const fromWork = createRequire(`${process.env.PLENK_COMPARE_WORK ?? process.cwd()}/`);
const mod = await import(pathToFileURL(fromWork.resolve('roughjs')).href);
const rough = mod.default?.generator ? mod.default : mod.default?.default ?? mod;

const gen = rough.generator();
const filled = {
  seed: 42, roughness: 1, stroke: '#1e1e1e', strokeWidth: 2,
  fill: '#a5d8ff', fillStyle: 'hachure', fillWeight: 1, hachureGap: 8, hachureAngle: -41,
};
const plain = { seed: 42, roughness: 1, stroke: '#1e1e1e', strokeWidth: 2 };
const polyline = [];
for (let i = 0; i < 100; i++) polyline.push([i * 10, 50 + 40 * Math.sin(i * 0.3)]);

let sink = 0;
function median(fn) {
  // Calibrate a batch to ~20 ms, warm up, then take the median of 9 batches.
  let n = 1;
  for (;;) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().sets.length;
    const dt = Number(process.hrtime.bigint() - t0);
    if (dt > 20e6) break;
    n *= 2;
  }
  const times = [];
  for (let r = 0; r < 9; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().sets.length;
    times.push(Number(process.hrtime.bigint() - t0) / n);
  }
  times.sort((a, b) => a - b);
  return times[4];
}

const cases = [
  ['sketch-rectangle-hachure', 'BM_SketchRectangleHachure', () => gen.rectangle(10, 20, 200, 120, filled)],
  ['sketch-ellipse-hachure', 'BM_SketchEllipseHachure', () => gen.ellipse(110, 80, 200, 120, filled)],
  ['sketch-polyline-100', 'BM_SketchPolyline/100', () => gen.linearPath(polyline, plain)],
];
for (const [name, bm, fn] of cases) console.log(`${name} ${bm} ${median(fn).toFixed(1)}`);
if (sink === -1) console.log(sink);
