// npm: perfect-freehand
// Reference side of the freehand comparison: perfect-freehand's getStroke on
// the same 500-sample stroke and options as bench/bench_freehand.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { loadPackage, medianNs } from './lib/reference.mjs';

const mod = await loadPackage('perfect-freehand');
const getStroke = mod.getStroke ?? mod.default?.getStroke ?? mod.default;

const points = [];
for (let i = 0; i < 500; i++) {
  points.push([i * 2, 100 + 60 * Math.sin(i * 0.05), 0.3 + 0.4 * (0.5 + 0.5 * Math.sin(i * 0.02))]);
}
const options = {
  size: 9, thinning: 0.6, smoothing: 0.5, streamline: 0.5, simulatePressure: false, last: false,
  start: { cap: true, taper: 0 }, end: { cap: true, taper: 0 },
};

const median = (fn) => medianNs(fn, { size: (r) => r.length, batchNs: 20e6, rounds: 9 });

console.log(`freehand-500 BM_FreehandOutline/500 ${median(() => getStroke(points, options)).toFixed(1)}`);
