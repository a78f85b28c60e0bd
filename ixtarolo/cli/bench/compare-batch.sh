#!/usr/bin/env bash
# Rows a second of ixtarolo-cli batch, an older build beside this one in the same run, on a
# file of realistic names (make-people.py): one job and all processors, to /dev/null and
# through a pipe to cat (beside the pipe alone with the same bytes); then this build at 1, 4 and 16 million rows, to show the cost is
# linear in rows. Medians of several hyperfine runs.
#   ixtarolo/cli/bench/compare-batch.sh OLD_BIN_DIR NEW_BIN_DIR      (needs hyperfine; ~5 min)
set -euo pipefail
old=$(cd "$1" && pwd)/ixtarolo-cli
new=$(cd "$2" && pwd)/ixtarolo-cli
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=${RUNS:-5}
cores=$(nproc)

"$here/make-people.py" 1000000 > "$work/1M.csv"
"$here/make-people.py" 4000000 > "$work/4M.csv"
# 16 million rows: the 4 million four times over, which costs the same to compute.
{ cat "$work/4M.csv"; for i in 1 2 3; do tail -n +2 "$work/4M.csv"; done; } > "$work/16M.csv"

# median SECONDS of a command, run by hyperfine
median() {
  hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/run.json" "$1" > /dev/null
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/run.json"
}

# row LABEL ROWS COMMAND: one table row with the median and the rows a second
row() {
  local seconds
  seconds=$(median "$3")
  python3 -c 'import sys
label, rows, s = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
print("| %s | %d | %.3f s | %.2f M | %.0f |" % (label, rows, s, rows / s / 1e6, rows / s / 80000))' \
    "$1" "$2" "$seconds"
}

echo "$cores processors; median of $runs runs; the reference peer: 80 000 rows/s"
echo
echo "| build and output | rows | median time | rows/s | times 80 k/s |"
echo "|---|---|---|---|---|"
for sink in "> /dev/null" "| cat > /dev/null"; do
  for jobs in 1 "$cores"; do
    row "old, --jobs $jobs, $sink" 4000000 "bash -c '$old batch --jobs $jobs $work/4M.csv $sink'"
    row "new, --jobs $jobs, $sink" 4000000 "bash -c '$new batch --jobs $jobs $work/4M.csv $sink'"
  done
done
# What the pipe alone carries: the same output bytes from a file through cat.
"$new" batch "$work/4M.csv" > "$work/4M.out"
row "the output alone, cat FILE | cat > /dev/null" 4000000 "bash -c 'cat $work/4M.out | cat > /dev/null'"
rm "$work/4M.out"
echo
echo "| this build, to /dev/null | rows | median time | rows/s | times 80 k/s |"
echo "|---|---|---|---|---|"
for jobs in 1 "$cores"; do
  for size in 1 4 16; do
    row "--jobs $jobs" $((size * 1000000)) "bash -c '$new batch --jobs $jobs $work/${size}M.csv > /dev/null'"
  done
done
