#!/usr/bin/env bash
# Runs the Windows test suite N times, each run in its own fresh Wine prefix and display
# (tools/with-wine.sh), several runs side by side, and prints the tests that failed at least once.
#   tools/soak-tests.sh [-j JOBS] [-t SECONDS] [-o DIR] [-L LABEL] N [CTEST_REGEX]
# -j  runs side by side (SOAK_JOBS); by default half the CPUs this script may use, at least 1,
#     so that under `taskset -c 0,1` the runs go one after the other
# -t  deadline of one run in seconds (SOAK_DEADLINE, default 3600); a run past it is killed and
#     counts as a failure of the test that was running
# -o  folder for the logs (default build/mingw-i686/soak/<date-time>); each run keeps its
#     ctest log and its screenshots there
# -L  only the tests with this ctest label (desktop: the tests that drive windows, pointer,
#     keyboard, timers and threads on the display)
# It builds nothing: build first, release folder included (cmake --build --preset mingw-i686,
# then with --target release). The test that remakes the release folder is left out: runs side
# by side would remake it under each other's install tests. Exit 0 only when no run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/mingw-i686

usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 64; }

cpus=$(nproc)
jobs=${SOAK_JOBS:-$((cpus / 2 > 1 ? cpus / 2 : 1))}
deadline=${SOAK_DEADLINE:-3600}
out=""
label=""
while getopts "j:t:o:L:h" option; do
  case $option in
    j) jobs=$OPTARG ;;
    t) deadline=$OPTARG ;;
    o) out=$OPTARG ;;
    L) label=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] && [ $# -le 2 ] || usage
runs=$1
filter=${2:-}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage
[[ $deadline =~ ^[1-9][0-9]*$ ]] || usage
[ "$jobs" -le "$runs" ] || jobs=$runs

# Runs side by side must not build in the same folder: refuse to start unless everything they
# need is there and up to date.
[ -f "$build/build.ninja" ] || { echo "soak: no $build; build it first" >&2; exit 1; }
# (The release folder's files carry the commit's time, so their age tells nothing.)
if ! ninja -C "$build" -n all 2>/dev/null | grep -q '^ninja: no work to do' ||
   [ ! -f "$build/release/SHA256SUMS" ]; then
  echo "soak: $build is not up to date; run:" \
       "cmake --build --preset mingw-i686 && cmake --build --preset mingw-i686 --target release" >&2
  exit 1
fi

out=${out:-$build/soak/$(date +%Y%m%d-%H%M%S)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
filter_args=(-E '^install\.release_folder$' -FS release_folder)
[ -n "$filter" ] && filter_args+=(-R "$filter")
[ -n "$label" ] && filter_args+=(-L "$label")

# ctest lists the test programs' cases when it starts (gtest discovery); do that once, before
# the runs start side by side and would write the same lists at once.
if ! tools/with-wine.sh ctest --preset mingw-i686 -N "${filter_args[@]}" >"$out/listing.log" 2>&1; then
  echo "soak: listing the tests failed, see $out/listing.log" >&2
  exit 1
fi
planned=$(sed -n 's/^Total Tests: *\([0-9]*\).*/\1/p' "$out/listing.log")
[ "${planned:-0}" -gt 0 ] || { echo "soak: no tests match '$filter'" >&2; exit 1; }

echo "soak: $runs runs of $planned tests${filter:+ matching '$filter'}, $jobs side by side" \
     "on $cpus CPUs, deadline ${deadline}s a run; logs in $out"

# Each run's temporary folder, where its prefix lives; outside the source tree, where some
# tests refuse to find keys.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/ixz-soak.XXXXXX")

# One run: ctest under a fresh prefix and display, with its own temporary folder, so that
# whatever a killed run leaves behind can be found and ended.
run_one() {
  local number=$1 dir log start status temporary
  dir=$(printf '%s/run-%02d' "$out" "$number")
  temporary=$(printf '%s/run-%02d' "$scratch" "$number")
  log=$dir/ctest.log
  mkdir -p "$temporary" "$dir/screenshots"
  start=$(date +%s)
  status=0
  TMPDIR=$temporary IXZ_SCREENSHOT_DIR="Z:${dir//\//\\}\\screenshots" \
    timeout --kill-after=60 "$deadline" \
    tools/with-wine.sh ctest --preset mingw-i686 "${filter_args[@]}" >"$log" 2>&1 &
  echo $! >"$dir/pid"
  wait $! || status=$?
  echo "$status $(($(date +%s) - start))" >"$dir/result"
  # A run killed outright cannot clean up: end its Wine server and remove its prefix.
  local prefix
  for prefix in "$temporary"/ixz-wine.*; do
    [ -d "$prefix" ] || continue
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  done
  rm -rf "$temporary"
}

declare -A running=()
# Interrupted: end the runs still going (timeout passes the signal on to its run).
stop_runs() {
  local pid number
  for pid in "${!running[@]}"; do
    number=${running[$pid]}
    kill -TERM "$(cat "$(printf '%s/run-%02d/pid' "$out" "$number")" 2>/dev/null)" 2>/dev/null || true
  done
  wait || true
  rm -rf "$scratch"
  exit 130
}
trap stop_runs INT TERM

started=$(date +%s)
next=1
while [ "$next" -le "$runs" ] || [ "${#running[@]}" -gt 0 ]; do
  while [ "$next" -le "$runs" ] && [ "${#running[@]}" -lt "$jobs" ]; do
    run_one "$next" &
    running[$!]=$next
    next=$((next + 1))
  done
  finished=0
  wait -n -p finished || true
  [ -n "${running[$finished]:-}" ] || continue
  number=${running[$finished]}
  unset "running[$finished]"
  read -r status seconds <"$(printf '%s/run-%02d/result' "$out" "$number")"
  printf 'soak: run %2d ended (exit %d) after %ds\n' "$number" "$status" "$seconds"
done
wall=$(($(date +%s) - started))
rm -rf "$scratch"

# Failures of every run, one line each: "name<tab>how".
failures=$out/failures.tsv
: >"$failures"
totals=()
for number in $(seq 1 "$runs"); do
  dir=$(printf '%s/run-%02d' "$out" "$number")
  log=$dir/ctest.log
  read -r status seconds <"$dir/result"
  # ctest's closing list: "The following tests FAILED:", then "  12 - Name (Failed)" lines.
  listed=$(awk '/^The following tests FAILED:/ { listing = 1; next }
    listing && match($0, /^[ \t]*[0-9]+ - /) {
      line = substr($0, RLENGTH + 1); sub(/[ \t\r]+$/, "", line)
      if (match(line, / \([^()]*\)$/))
        print substr(line, 1, RSTART - 1) "\t" substr(line, RSTART + 2, RLENGTH - 3)
    }' "$log")
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    # Killed at the deadline: the test that had started and not finished was hanging.
    hung=$(awk '
      /^ *Start +[0-9]+: / {
        n = $2; sub(":", "", n); name = $0; sub(/^ *Start +[0-9]+: /, "", name); open[n] = name
      }
      /Test +#[0-9]+: / { n = $0; sub(/^.*Test +#/, "", n); sub(/:.*$/, "", n); delete open[n] }
      END { for (n in open) print open[n] }' "$log")
    printf '%s\tkilled at the deadline\n' "${hung:-(before the first test)}" >>"$failures"
  fi
  [ -n "$listed" ] && printf '%s\n' "$listed" >>"$failures"
  if [ "$status" -ne 0 ] && [ -z "$listed" ] && [ "$status" -ne 124 ] && [ "$status" -ne 137 ]; then
    printf '(run setup or ctest, exit %d)\tsee %s\n' "$status" "$log" >>"$failures"
  fi
  total=$(sed -n 's/^.*tests failed out of \([0-9]*\).*$/\1/p' "$log" | tail -n 1)
  totals+=("${total:-?}")
  printf 'run-%02d exit %d %4ds %s tests\n' "$number" "$status" "$seconds" "${total:-?}" >>"$out/runs.txt"
done

echo
echo "soak: $runs runs, $jobs side by side, wall time $((wall / 60))m$((wall % 60))s;" \
     "tests per run: $(printf '%s\n' "${totals[@]}" | sort -u | tr '\n' ' ')"
if [ ! -s "$failures" ]; then
  echo "soak: every test passed in all $runs runs"
  exit 0
fi
echo "soak: tests that failed at least once (failed runs / $runs):"
cut -f1 "$failures" | sort | uniq -c | sort -k1,1nr -k2 |
  awk -v runs="$runs" '{ count = $1; $1 = ""; sub(/^ /, ""); printf "  %3d/%d  %s\n", count, runs, $0 }'
how=$(cut -f2 "$failures" | sort | uniq -c |
  awk '{ count = $1; $1 = ""; printf "%s%s x%d", sep, substr($0, 2), count; sep = ", " }')
echo "soak: how they failed: $how"
exit 1
