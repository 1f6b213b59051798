// npm: polygon-clipping
// Reference side of the combine comparison: polygon-clipping's union of the
// same two overlapping 64-point ellipses as bench/bench_combine.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The package lives in the run's temporary folder (the working directory), not
// next to this script, so resolve it from there.
const fromWork = createRequire(`${process.env.PLENK_COMPARE_WORK ?? process.cwd()}/`);
const mod = await import(pathToFileURL(fromWork.resolve('polygon-clipping')).href);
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

let sink = 0;
function median(fn) {
  let n = 1;
  for (;;) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().length;
    const dt = Number(process.hrtime.bigint() - t0);
    if (dt > 50e6) break;
    n *= 2;
  }
  const times = [];
  for (let r = 0; r < 15; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().length;
    times.push(Number(process.hrtime.bigint() - t0) / n);
  }
  times.sort((x, y) => x - y);
  return times[7];
}

console.log(`combine-union BM_Combine/union ${median(() => union(a, b)).toFixed(1)}`);
if (sink === -1) console.log(sink);
