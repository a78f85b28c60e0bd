#!/usr/bin/env bash
# Sets the engine and the batch beside the peer libraries on the same rows: 100 000 varied
# people and 100 000 companies (identifiers_bench --write-rows), keys per second, one run.
#   ixtarolo/cli/bench/compare-peers.sh BIN_DIR [REPEATS]
# BIN_DIR holds identifiers_bench and ixtarolo-cli of a native build. The peers, rfc-facil (a
# person's and a company's RFC) and curp (the CURP), are installed with npm into a throw-away
# folder for this run only: they are no part of the product. Run it under `taskset -c N` for
# one-core figures (the batch line "every processor" then has that one core too).
# Not installed by the bootstrap, as no build or test needs them: node npm
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 BIN_DIR [REPEATS]" >&2; exit 64; }
bin=$(cd "$1" && pwd)
repeats=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
for tool in node npm hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "compare-peers: needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm install --silent --no-audit --no-fund --no-save rfc-facil@1.1.0 curp@1.4.0 >/dev/null)
cp "$here/peers.js" "$work/"
"$bin/identifiers_bench" --write-rows "$work/rows.csv"
rows=$(($(wc -l <"$work/rows.csv") - 1))
people=$(grep -c '^person,' "$work/rows.csv")

echo "compare-peers: the peers over $rows rows, $repeats passes each" >&2
(cd "$work" && node peers.js rows.csv "$repeats") >"$work/peers.txt"
echo "compare-peers: the engine over the same rows" >&2
"$bin/identifiers_bench" --benchmark_filter='/varied$' --benchmark_repetitions="$repeats" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/engine.json" 2>/dev/null
echo "compare-peers: the batch over the same rows" >&2
hyperfine --style none --warmup 1 --runs "$repeats" --export-json "$work/batch.json" \
  -n one-job "$bin/ixtarolo-cli batch $work/rows.csv --encoding cp1252 --jobs 1 --no-progress" \
  -n all-processors "$bin/ixtarolo-cli batch $work/rows.csv --encoding cp1252 --no-progress" \
  >/dev/null

python3 - "$work" "$rows" "$people" <<'EOF'
import json, sys
work, rows, people = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
peers = dict(line.split() for line in open(f"{work}/peers.txt"))
engine = {b["run_name"].split("/")[0]: b["items_per_second"]
          for b in json.load(open(f"{work}/engine.json"))["benchmarks"]
          if b.get("aggregate_name") == "median"}
batch = {r["command"]: rows / r["median"] for r in json.load(open(f"{work}/batch.json"))["results"]}
# The batch computes both keys of a person's row and the RFC of a company's: the peers' time
# for the same rows is their three libraries' times added up.
peer_seconds = (people / float(peers["person_rfc"]) + people / float(peers["curp"])
                + (rows - people) / float(peers["company_rfc"]))
lines = [
    ("engine, person RFC", engine["BM_PersonRfc"], "rfc-facil", float(peers["person_rfc"])),
    ("engine, CURP", engine["BM_Curp"], "curp", float(peers["curp"])),
    ("engine, legal-entity RFC", engine["BM_CompanyRfc"], "rfc-facil", float(peers["company_rfc"])),
    ("batch --jobs 1, rows", batch["one-job"], "rfc-facil + curp", rows / peer_seconds),
    ("batch, every processor, rows", batch["all-processors"], "rfc-facil + curp",
     rows / peer_seconds),
]
print(f"| measure ({rows} rows) | ixtarolo per s | peer | peer per s | ratio |")
print("|---|---|---|---|---|")
for name, ours, peer, theirs in lines:
    print(f"| {name} | {ours / 1e6:.2f} M | {peer} | {theirs / 1e3:.1f} k | {ours / theirs:.0f}x |")
EOF
