#!/usr/bin/env bash
# Byte-for-byte comparison of an older build's output with this one's, for changes that must
# not change a key: batch over a million realistic people (UTF-8) and over odd bytes
# (Windows-1252), then explain for a sample of people from both files.
#   ixtarolo/cli/bench/compare-output.sh OLD_BIN_DIR NEW_BIN_DIR      (~1 min)
set -euo pipefail
old=$(cd "$1" && pwd)/ixtarolo-cli
new=$(cd "$2" && pwd)/ixtarolo-cli
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/make-people.py" 1000000 > "$work/people.csv"
"$here/make-odd-people.py" 300000 > "$work/odd.csv"
status=0
compare() {  # label, then the arguments of both runs
  local label=$1
  shift
  "$old" "$@" > "$work/old.out" || true
  "$new" "$@" > "$work/new.out" || true
  if cmp -s "$work/old.out" "$work/new.out"; then
    echo "same: $label ($(wc -c < "$work/new.out") bytes)"
  else
    echo "DIFFERENT: $label"
    status=1
  fi
}
compare "batch of 1000000 realistic people" batch "$work/people.csv" --jobs 1
compare "batch of 300000 rows of odd bytes" batch "$work/odd.csv" --encoding cp1252 --jobs 1

# explain takes Unicode text: the odd rows are read as Windows-1252 and passed on as UTF-8.
python3 - "$old" "$new" "$work" <<'PY' || status=1
import csv, random, subprocess, sys
old, new, work = sys.argv[1:4]
generator = random.Random(3)
rows = []
for path, encoding in (("people.csv", "utf-8"), ("odd.csv", "cp1252")):
    with open(f"{work}/{path}", encoding=encoding, errors="replace", newline="") as f:
        rows += generator.sample(list(csv.DictReader(f))[:200000], 200)
differ = 0
for row in rows:
    args = ["explain", "--given", row["given"], "--birth", row["date"], "--sex", row["sex"],
            "--state", row["state"], "--paternal", row["paternal"], "--maternal", row["maternal"]]
    if any("\0" in a for a in args):
        continue
    runs = [subprocess.run([binary] + args, capture_output=True) for binary in (old, new)]
    if (runs[0].returncode, runs[0].stdout, runs[0].stderr) != \
       (runs[1].returncode, runs[1].stdout, runs[1].stderr):
        differ += 1
        print("DIFFERENT: explain", args)
print(f"{'same' if differ == 0 else 'DIFFERENT'}: explain of {len(rows)} people, {differ} differ")
sys.exit(1 if differ else 0)
PY
exit $status
