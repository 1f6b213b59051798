// npm: polygon-clipping
// Reference side of the combine comparison: polygon-clipping's union of the
// same two overlapping 64-point ellipses as bench/bench_combine.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { loadPackage, medianNs } from './lib/reference.mjs';

const mod = await loadPackage('polygon-clipping');
const union = mod.union ?? mod.default?.union;

// 64 points at angles k * 2pi / 64, closed by repeating the first.
function ellipse(cx, cy, rx, ry) {
  const ring = [];
  for (let k = 0; k < 64; k++) {
    const t = (k * 2 * Math.PI) / 64;
    ring.push([cx + rx * Math.cos(t), cy + ry * Math.sin(t)]);
  }
  ring.push(ring[0]);
  return [ring];
}
const a = ellipse(100, 100, 100, 60);
const b = ellipse(160, 130, 100, 60);

const median = (fn) => medianNs(fn, { size: (r) => r.length, batchNs: 50e6, rounds: 15 });

console.log(`combine-union BM_Combine/union ${median(() => union(a, b)).toFixed(1)}`);
