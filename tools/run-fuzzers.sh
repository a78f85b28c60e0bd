#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, starting from its seed folder,
# FUZZ_JOBS targets side by side (2 by default, so that a 2-core machine is not oversubscribed).
#   tools/run-fuzzers.sh BUILD_DIR SECONDS
# Each target's log, corpus and reproducers go to BUILD_DIR/fuzz-runs/NAME/; a clean target's
# folder is removed, a failing one's is kept and its log tail and reproducer are printed.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
parallel=${FUZZ_JOBS:-2}
root=$(cd "$(dirname "$0")/.." && pwd)
runs=$build/fuzz-runs
rm -rf "$runs"
mkdir -p "$runs"

# Fuzzes one target; the verdict goes to its folder's report, printed when it ends.
fuzz_one() {
  local target=$1 name work seeds status start
  name=$(basename "$target")
  work=$runs/$name
  seeds=$(find "$root" -path "$root/build" -prune -o -type d -path "*/fuzz/seeds/$name" -print | head -n 1)
  mkdir -p "$work/corpus" "$work/reproducers"
  status=0
  # A unit that runs 10 s is a hang; libFuzzer reports it like a crash.
  "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 \
    -artifact_prefix="$work/reproducers/" "$work/corpus" ${seeds:+"$seeds"} >"$work/log" 2>&1 ||
    status=$?
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $name ran clean for ${seconds}s: $(grep -E '^#[0-9]+' "$work/log" | tail -n 1 |
      grep -oE 'cov: [0-9]+ ft: [0-9]+')" >"$runs/$name.report"
    rm -rf "$work"
    return 0
  fi
  {
    echo "fuzz: $name FAILED (exit $status); from $work/log:"
    # The sanitizer's or libFuzzer's report without ASan's shadow-byte table, else the tail.
    start=$(grep -nE 'ERROR: |runtime error: ' "$work/log" | head -n 1 | cut -d: -f1)
    if [ -n "$start" ]; then
      sed -n "$start,\$p" "$work/log" | sed '/^Shadow bytes around/,/ABORTING$/d' | head -n 50
    else
      tail -n 50 "$work/log"
    fi | sed "s/^/  $name| /"
    for reproducer in "$work"/reproducers/*; do
      [ -e "$reproducer" ] && echo "fuzz: $name reproducer: $reproducer (replay: $target $reproducer)"
    done
  } >"$runs/$name.report"
  return 1
}

targets=()
while IFS= read -r target; do targets+=("$target"); done < <(
  find "$build/bin" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
[ "${#targets[@]}" -gt 0 ] || { echo "fuzz: no fuzz targets found in $build/bin" >&2; exit 1; }
echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $parallel at a time"

declare -A names=()  # running target by process id
failed=0
# Waits for one running target and prints its report.
finish_one() {
  local pid status=0
  wait -n -p pid || status=$?
  cat "$runs/${names[$pid]}.report"
  unset "names[$pid]"
  [ "$status" -eq 0 ] || failed=$((failed + 1))
}
for target in "${targets[@]}"; do
  while [ "${#names[@]}" -ge "$parallel" ]; do finish_one; done
  fuzz_one "$target" &
  names[$!]=$(basename "$target")
done
while [ "${#names[@]}" -gt 0 ]; do finish_one; done

if [ "$failed" -gt 0 ]; then
  echo "fuzz: $failed of ${#targets[@]} targets failed" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean"
