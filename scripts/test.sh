#!/usr/bin/env bash
# Builds WUP and runs every test: once in the normal build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer; then runs each fuzz target for a few seconds (clang's
# libFuzzer). WUP_JOBS sets the parallel jobs (default: all processors); WUP_FUZZ_SECONDS the
# time box of each fuzz target (default 15).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="${WUP_JOBS:-$(nproc)}"
fuzz_seconds="${WUP_FUZZ_SECONDS:-15}"

run_suite() {
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# Each target starts from its seed corpus in tests/fuzz/<name>/corpus and from what earlier
# runs found (kept in build-fuzz/corpus). A crash, a leak, undefined behaviour or a broken
# property fails the run; the input that caused it is left in build-fuzz/artifacts, and
# `build-fuzz/tests/fuzz/<name>_fuzzer <input>` runs it again.
run_fuzzers() {
  local dir="$1"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DWUP_FUZZ=ON -DWUP_TESTS=OFF
  cmake --build "$dir" -j "$jobs" --target fuzzers
  mkdir -p "$dir/artifacts" "$dir/logs"
  local program name
  for program in "$dir"/tests/fuzz/*_fuzzer; do
    name="$(basename "$program" _fuzzer)"
    mkdir -p "$dir/corpus/$name"
    echo "Fuzzing $name for ${fuzz_seconds}s"
    if ! ASAN_OPTIONS=quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1 \
        "$program" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$dir/artifacts/$name-" "$dir/corpus/$name" "$root/tests/fuzz/$name/corpus" \
        >"$dir/logs/$name.log" 2>&1; then
      tail -n 60 "$dir/logs/$name.log"
      echo "Fuzz target $name failed; see $dir/logs/$name.log and $dir/artifacts" >&2
      return 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE' "$dir/logs/$name.log" || true
  done
}

run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DWUP_SANITIZE=ON
run_fuzzers "$root/build-fuzz"
