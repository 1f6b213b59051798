// What the reference scripts share: loading an npm package from the run's
// work folder, and timing a call.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

// The packages live in the run's temporary folder, not next to the scripts.
export const fromWork = createRequire(`${process.env.PLENK_COMPARE_WORK ?? process.cwd()}/`);

export async function loadPackage(name) {
  return import(pathToFileURL(fromWork.resolve(name)).href);
}

let sink = 0;

// Median time of one call in ns: a batch is calibrated to batchNs, then the
// median of `rounds` batches is taken. `size` turns a result into a number so
// the work cannot be optimised away.
export function medianNs(fn, { size = (r) => r.length, batchNs = 20e6, rounds = 9 } = {}) {
  let n = 1;
  for (;;) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += size(fn());
    if (Number(process.hrtime.bigint() - t0) > batchNs) break;
    n *= 2;
  }
  const times = [];
  for (let r = 0; r < rounds; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) sink += size(fn());
    times.push(Number(process.hrtime.bigint() - t0) / n);
  }
  times.sort((a, b) => a - b);
  if (sink === -1) console.error(sink);
  return times[rounds >> 1];
}
