// npm:
// Reads and writes the benchmark's own 10,000-element document with node's
// JSON.parse and JSON.stringify(doc, null, 2).
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { medianNs } from "./lib/reference.mjs";

const dir = process.env.PLENK_COMPARE_WORK;
execFileSync(process.env.PLENK_BENCH, ["--benchmark_filter=^BM_DocumentParse/10000$", "--benchmark_min_time=0.01"], {
  env: { ...process.env, PLENK_BENCH_DUMP_DIR: dir },
  stdio: "ignore",
});
const text = readFileSync(`${dir}/document-10000.plenk`, "utf8");


let doc = JSON.parse(text);
const parse = medianNs(() => JSON.parse(text), { size: (d) => d.elements.length, batchNs: 200e6, rounds: 9 });
const serialize = medianNs(() => JSON.stringify(doc, null, 2), { batchNs: 200e6, rounds: 9 });
if (JSON.stringify(doc, null, 2) !== text) console.error("warning: node's layout differs from ours");
console.log(`document-parse BM_DocumentParse/10000 ${parse}`);
console.log(`document-serialize BM_DocumentSerialize/10000 ${serialize}`);
