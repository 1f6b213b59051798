// npm: perfect-freehand
// Reference side of the freehand comparison: perfect-freehand's getStroke on
// the same 500-sample stroke and options as bench/bench_freehand.cpp. Prints
//   <name> <plenk-bench benchmark> <median ns per call>
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The package lives in the run's temporary folder (the working directory), not
// next to this script, so resolve it from there.
const fromWork = createRequire(`${process.env.PLENK_COMPARE_WORK ?? process.cwd()}/`);
const mod = await import(pathToFileURL(fromWork.resolve('perfect-freehand')).href);
const getStroke = mod.getStroke ?? mod.default?.getStroke ?? mod.default;

const points = [];
for (let i = 0; i < 500; i++) {
  points.push([i * 2, 100 + 60 * Math.sin(i * 0.05), 0.3 + 0.4 * (0.5 + 0.5 * Math.sin(i * 0.02))]);
}
const options = {
  size: 9, thinning: 0.6, smoothing: 0.5, streamline: 0.5, simulatePressure: false, last: false,
  start: { cap: true, taper: 0 }, end: { cap: true, taper: 0 },
};

let sink = 0;
function median(fn) {
  let n = 1;
  for (;;) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().length;
    const dt = Number(process.hrtime.bigint() - t0);
    if (dt > 20e6) break;
    n *= 2;
  }
  const times = [];
  for (let r = 0; r < 9; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += fn().length;
    times.push(Number(process.hrtime.bigint() - t0) / n);
  }
  times.sort((a, b) => a - b);
  return times[4];
}

console.log(`freehand-500 BM_FreehandOutline/500 ${median(() => getStroke(points, options)).toFixed(1)}`);
if (sink === -1) console.log(sink);
