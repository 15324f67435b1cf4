#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds, several at once, and fails when
# any of them crashes (sanitizer report, broken promise, time-out, out of memory).
# Usage: fuzz/run-targets.sh BUILD_DIR [SECONDS [PARALLEL]]     (defaults: 5 seconds, nproc)
# The mutations follow FUZZ_SEED (default 1), so a run does the same work every time: a
# crash it reports is there on every run of the same code, not by luck of the draw.
#
# Each target starts with its checked-in seeds (fuzz/corpus/<name>/), all of which it runs
# before it mutates anything, so an input that crashed once and was added there stays found.
# What a run discovers goes to BUILD_DIR/fuzz-corpus/<name>/ (emptied first, so every run does
# the same work) and never into the checked-in folder; a crashing input is kept as
# BUILD_DIR/fuzz-artifacts/<name>/crash-<sha1>, and the report is printed (the whole log is
# BUILD_DIR/fuzz-logs/<name>.log).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: $0 BUILD_DIR [SECONDS [PARALLEL]]}
seconds=${2:-5}
parallel=${3:-$(nproc)}
bin=$build/bin

names=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  [ -x "$bin/fuzz_$name" ] || { echo "Missing fuzz target $bin/fuzz_$name (build the 'fuzz' target)" >&2; exit 1; }
  names+=("$name")
done

run_one() {
  local build=$1 seconds=$2 name=$3
  local corpus=$build/fuzz-corpus/$name artifacts=$build/fuzz-artifacts/$name log=$build/fuzz-logs/$name.log
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=("-dict=fuzz/$name.dict")
  # Per input: 10 s and 2 GB at most; a leak is a failure like any other report.
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/fuzz_$name" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "fuzz/corpus/$name" > "$log" 2>&1; then
    echo "fuzz_$name: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') inputs, no crash"
  else
    echo "fuzz_$name: CRASHED (log $log)"
    grep -E "ERROR: |runtime error:|Broken promise|SUMMARY:|Test unit written|^    #[0-9]" "$log" | head -n 40
    return 1
  fi
}
export -f run_one

# The targets' scratch folders live in one folder of this run, removed whatever happens (a
# crashing input leaves its process's folder behind).
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
FUZZ_SCRATCH_DIR=$(mktemp -d "$shm/game-fuzz-run-XXXXXX")
export FUZZ_SCRATCH_DIR
trap 'rm -rf "$FUZZ_SCRATCH_DIR"' EXIT

echo "Fuzzing ${#names[@]} targets for ${seconds} s each, ${parallel} at once"
failed=0
printf '%s\n' "${names[@]}" | xargs -P "$parallel" -I {} bash -c 'run_one "$@"' _ "$build" "$seconds" {} || failed=1
exit $failed
