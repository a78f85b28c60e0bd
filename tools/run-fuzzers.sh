#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, starting from its seed folder.
#   tools/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
count=0
while IFS= read -r target; do
  name=$(basename "$target")
  seeds=$(find "$root" -path "$root/build" -prune -o -type d -path "*/fuzz/seeds/$name" -print | head -n 1)
  corpus=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" ${seeds:+"$seeds"} >"$corpus.log" 2>&1 ||
    { tail -n 60 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
  count=$((count + 1))
done < <(find "$build/bin" -maxdepth 1 -type f -name '*_fuzz' -perm -u+x | sort)
[ "$count" -gt 0 ] || { echo "fuzz: no fuzz targets found in $build/bin" >&2; exit 1; }
echo "fuzz: $count targets ran clean"
