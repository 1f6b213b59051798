// npm:
// Reads and writes the benchmark's own 10,000-element document with node's
// JSON.parse and JSON.stringify(doc, null, 2).
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

const dir = process.env.PLENK_COMPARE_WORK;
execFileSync(process.env.PLENK_BENCH, ["--benchmark_filter=^BM_DocumentParse/10000$", "--benchmark_min_time=0.01"], {
  env: { ...process.env, PLENK_BENCH_DUMP_DIR: dir },
  stdio: "ignore",
});
const text = readFileSync(`${dir}/document-10000.plenk`, "utf8");

function median(fn, runs = 31) {
  for (let i = 0; i < 5; i++) fn();
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = process.hrtime.bigint();
    fn();
    times.push(Number(process.hrtime.bigint() - t0));
  }
  times.sort((a, b) => a - b);
  return times[runs >> 1];
}

let doc;
const parse = median(() => { doc = JSON.parse(text); });
const serialize = median(() => JSON.stringify(doc, null, 2));
if (JSON.stringify(doc, null, 2) !== text) console.error("warning: node's layout differs from ours");
console.log(`document-parse BM_DocumentParse/10000 ${parse}`);
console.log(`document-serialize BM_DocumentSerialize/10000 ${serialize}`);
