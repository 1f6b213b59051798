// npm: roughjs
// Reference side of the sketch comparison: the roughjs generator on the same
// shapes and options as bench/bench_sketch.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { loadPackage, medianNs } from './lib/reference.mjs';

const mod = await loadPackage('roughjs');
const rough = mod.default?.generator ? mod.default : mod.default?.default ?? mod;

const gen = rough.generator();
const filled = {
  seed: 42, roughness: 1, stroke: '#1e1e1e', strokeWidth: 2,
  fill: '#a5d8ff', fillStyle: 'hachure', fillWeight: 1, hachureGap: 8, hachureAngle: -41,
};
const plain = { seed: 42, roughness: 1, stroke: '#1e1e1e', strokeWidth: 2 };
const polyline = [];
for (let i = 0; i < 100; i++) polyline.push([i * 10, 50 + 40 * Math.sin(i * 0.3)]);

const median = (fn) => medianNs(fn, { size: (r) => r.sets.length, batchNs: 20e6, rounds: 9 });

const cases = [
  ['sketch-rectangle-hachure', 'BM_SketchRectangleHachure', () => gen.rectangle(10, 20, 200, 120, filled)],
  ['sketch-ellipse-hachure', 'BM_SketchEllipseHachure', () => gen.ellipse(110, 80, 200, 120, filled)],
  ['sketch-polyline-100', 'BM_SketchPolyline/100', () => gen.linearPath(polyline, plain)],
];
for (const [name, bm, fn] of cases) console.log(`${name} ${bm} ${median(fn).toFixed(1)}`);
