#!/usr/bin/env bash
# Measures our code and the reference implementations on the same inputs in one
# run and prints one line per comparison:
#   <name> ours=<median> anchor=<median> ratio=<anchor/ours>
#
# Each bench/compare/<topic>.mjs is a node script that measures the reference
# side. Its first line names the npm packages it needs ("// npm: a b c"), which
# are installed into a temporary folder for this run only. It prints lines
#   <name> <benchmark name> <reference median in ns>
# and this script runs that benchmark of plenk-bench for our median.
# Usage: bench/compare.sh [topic...]   (default: every topic)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/setup.sh
# The reference side runs in node; the paint comparison draws in Debian's Chromium.
extra=()
command -v node >/dev/null || extra+=(nodejs npm)
[[ -x /usr/bin/chromium ]] || extra+=(chromium)
if ((${#extra[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${extra[@]}"
  else
    echo "The comparisons need: sudo apt-get install -y ${extra[*]}"
    exit 1
  fi
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENK_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench --target plenk-bench plenk-cli >/dev/null
bench="$root/build-bench/bench/plenk-bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export PLENK_COMPARE_WORK="$work"
export PLENK_ROOT="$root"
export PLENK_BENCH="$bench"
export PLENK_CLI="$root/build-bench/plenk-cli"

topics=("$@")
if ((${#topics[@]} == 0)); then
  for f in bench/compare/*.mjs; do topics+=("$(basename "$f" .mjs)"); done
fi

pkgs=()
for t in "${topics[@]}"; do
  line="$(head -n1 "bench/compare/$t.mjs")"
  if [[ "$line" == "// npm:"* ]]; then
    read -r -a more <<< "${line#// npm:}"
    pkgs+=("${more[@]}")
  fi
done
if ((${#pkgs[@]})); then
  (cd "$work" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund "${pkgs[@]}" >/dev/null)
fi

ours_median() {  # benchmark name -> median real time in ns
  "$bench" --benchmark_filter="^$1\$" --benchmark_repetitions=9 \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    node -e 'let s="";process.stdin.on("data",d=>s+=d).on("end",()=>{const j=JSON.parse(s);
      const m=j.benchmarks.find(b=>b.aggregate_name==="median");
      const f={ns:1,us:1e3,ms:1e6,s:1e9}[m.time_unit];console.log(m.real_time*f);});'
}

fmt() { node -e 'const v=+process.argv[1];console.log(v>=1e6?(v/1e6).toFixed(3)+"ms":v>=1e3?(v/1e3).toFixed(2)+"us":v.toFixed(0)+"ns")' "$1"; }

for t in "${topics[@]}"; do
  # Run a copy inside the work folder, so its imports find the packages there.
  cp -r bench/compare/. "$work/"
  (cd "$work" && node "$work/$t.mjs") | while read -r name bm anchor; do
    ours="$(ours_median "$bm")"
    ratio="$(node -e 'console.log((+process.argv[1]/+process.argv[2]).toFixed(2))' "$anchor" "$ours")"
    echo "$name ours=$(fmt "$ours") anchor=$(fmt "$anchor") ratio=$ratio"
  done
done
