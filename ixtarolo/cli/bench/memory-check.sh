#!/usr/bin/env bash
# Peak memory of ixtarolo-cli batch (native build) on the inputs that must not grow it:
# a 20 MB line of commas, and a 2 GB generated stream through a pipe; each with the rows on
# one thread (--jobs 1) and on every processor (the default), when the build has --jobs.
#   ixtarolo/cli/bench/memory-check.sh BIN_DIR      (needs GNU time; about a minute)
set -euo pipefail
cli=$(cd "$1" && pwd)/ixtarolo-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header='kind,paternal,maternal,given,company,date,sex,state'
rows=$'person,P\xC3\xA9rez,L\xC3\xB3pez,Juan,,1985-07-14,H,JC
person,de la Cruz,Mu\xC3\xB1oz,Mar\xC3\xADa de los \xC3\x81ngeles,,2001-12-03,M,DF
company,,,,"Productos de la Costa, S.A. de C.V.",1995-03-01,,'

# peak LABEL COMMAND...: runs the command with its output to /dev/null and prints one row.
peak() {
  local label=$1
  shift
  local start=$SECONDS code=0
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null 2> "$work/err" || code=$?
  printf '| %s | %s | %s s | %s |\n' "$label" \
    "$(awk '/Maximum resident/ {printf "%.1f MB", $6 / 1024}' "$work/time")" \
    $((SECONDS - start)) "$code"
}

echo "| input | peak memory | time | exit |"
echo "|---|---|---|---|"
{ echo "$header"; head -c 20000000 /dev/zero | tr '\0' ','; echo; echo "${rows%%$'\n'*}"; } \
  > "$work/commas.csv"
jobs_options=("")
"$cli" --help | grep -q -- --jobs && jobs_options=("--jobs 1" "--jobs $(nproc)")
for jobs in "${jobs_options[@]}"; do
  # shellcheck disable=SC2086
  peak "20 MB line of commas, then 1 row ${jobs:-}" "$cli" batch $jobs "$work/commas.csv"
done

# 2 GB of rows (3 rows of 46 to 89 bytes, repeated), read from a pipe.
line_bytes=$(printf '%s\n' "$rows" | wc -c)
repeats=$((2000000000 / line_bytes))
mkfifo "$work/stream"
for jobs in "${jobs_options[@]}"; do
  { echo "$header"; yes "$rows" | head -n $((repeats * 3)); } > "$work/stream" &
  # shellcheck disable=SC2086
  peak "2 GB stream, $((repeats * 3)) rows, from a pipe ${jobs:-}" "$cli" batch $jobs - < "$work/stream"
  wait
done
