#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each
# for SECONDS (default 60), one after the other. First every saved regression
# case of a target is replayed; then the target runs on its corpus, seeded
# from fuzz/seeds/ and the test fixtures. Findings go to
# build-fuzz/findings/TARGET/, logs to build-fuzz/logs/TARGET.log.
#
# An input that runs longer than libFuzzer's -timeout is a finding as well:
# 10 s for most targets, 2 s for text_layout, whose every input must lay out in
# time proportional to its length (64 KiB at most take milliseconds).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET: document path_data host_args text_layout
set -uo pipefail

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(document path_data host_args text_layout)

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cxx=$(command -v clang++ || command -v clang++-14 || true)
cc=$(command -v clang || command -v clang-14 || true)
if [ -z "$cxx" ]; then
  echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2
  exit 2
fi

flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" \
    -DPLENK_FUZZ=ON -DPLENK_BUILD_TESTS=OFF -DPLENK_BUILD_BENCH=OFF >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 2; }
fi
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$build" --target "${names[@]}" -- -j"${FUZZ_JOBS:-1}" || exit 2

mkdir -p "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
  bin=$build/fuzzers/fuzz_$t
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  log=$build/logs/$t.log
  mkdir -p "$corpus" "$findings"
  seeds=()
  [ -d "$root/fuzz/seeds/$t" ] && seeds=("$root/fuzz/seeds/$t")
  if [ "$t" = document ]; then
    find "$root/tests" -path '*/fixtures/*' \( -name '*.plenk' -o -name '*.plenklib' -o -name '*.json' \) \
      -exec cp -n {} "$corpus/" \;
  fi
  regressions=("$root"/fuzz/regressions/"$t"/*)
  if [ -e "${regressions[0]}" ]; then
    if "$bin" "${regressions[@]}" >"$build/logs/$t.regressions.log" 2>&1; then
      echo "$t: ${#regressions[@]} regression case(s) pass"
    else
      echo "$t: a regression case FAILS, see $build/logs/$t.regressions.log"
      status=1
    fi
  fi
  timeout=10
  [ "$t" = text_layout ] && timeout=2
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -timeout="$timeout" -rss_limit_mb=4096 \
    -max_len=65536 -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$log" 2>&1
  code=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  echo "$t: ${runs:-?} runs in ${seconds}s, ${cov:-no coverage line}, corpus $(ls "$corpus" | wc -l) inputs, findings $found (exit $code)"
  if [ "$found" -gt 0 ]; then
    status=1
    find "$findings" -type f | sed 's/^/  /'
    grep -m3 -E 'ERROR: |runtime error:|deadly signal' "$log" | sed 's/^/  /'
  fi
done
exit $status
