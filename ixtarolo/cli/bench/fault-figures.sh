#!/usr/bin/env bash
# Runs ixtarolo-cli and zarerodi-render (native builds) into the input and output faults that
# batch users meet, and prints one table row per fault: rows out, exit code, peak memory and
# the first line of the message. Gives figures for a build before and after a change.
#   ixtarolo/cli/bench/fault-figures.sh BIN_DIR      (needs strace and GNU time)
set -uo pipefail
bin=$(cd "$1" && pwd)
cli=$bin/ixtarolo-cli
render=$bin/zarerodi-render
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header='kind,paternal,maternal,given,company,date,sex,state'
row='person,Perez,Lopez,Juan,,1985-07-14,H,JC'

# row NAME: the command's output in $work/out, its messages in $work/err, GNU time's in $work/time
report() {
  local name=$1 code=$2
  local rows=-
  [ -s "$work/out" ] && rows=$(($(wc -l < "$work/out") - 1))
  local peak=
  [ -s "$work/time" ] && peak=$(awk '/Maximum resident/ {printf "%.1f MB", $6 / 1024}' "$work/time" 2>/dev/null)
  local message
  message=$(grep -v '^\(Command\|	\)' "$work/err" | head -n 1 | tr -d '\r')
  printf '| %s | %s | %s | %s | %s |\n' "$name" "$rows" "$code" "${peak:--}" "${message:-(none)}"
}

timed() { /usr/bin/time -v -o "$work/time" "$@"; }

echo "| fault | rows out | exit | peak memory | message |"
echo "|---|---|---|---|---|"

# Non-blocking standard input: four rows arrive 0.2 s apart.
{ echo "$header"; for i in 1 2 3 4; do echo "$row"; sleep 0.2; done; } |
  timed python3 -c 'import fcntl, os, sys
fcntl.fcntl(0, fcntl.F_SETFL, fcntl.fcntl(0, fcntl.F_GETFL) | os.O_NONBLOCK)
os.execv(sys.argv[1], sys.argv[1:])' "$cli" batch - > "$work/out" 2> "$work/err"
report "O_NONBLOCK stdin, 4 rows" "${PIPESTATUS[1]}"

# EIO on the second read of a 100 000-row file.
{ echo "$header"; for i in $(seq 100000); do echo "$row"; done; } > "$work/big.csv"
timed strace -o /dev/null -P "$work/big.csv" -e trace=read -e inject=read:error=EIO:when=2 \
  "$cli" batch "$work/big.csv" > "$work/out" 2> "$work/err"
report "EIO on read 2, 100 000 rows" $?

timed "$cli" batch - <&- > "$work/out" 2> "$work/err"
report "batch - <&-" $?
timed "$cli" batch "$work" > "$work/out" 2> "$work/err"
report "batch DIRECTORY" $?

# Writes to a full disk, every command.
: > "$work/out"
for command in "validate PELJ8507142A5" \
               "person --paternal Perez --given Juan --birth 1985-07-14 --sex H --state JC" \
               "company --name Acme --founded 1999-12-31" \
               "explain --name Acme --founded 1999-12-31" "--help"; do
  # shellcheck disable=SC2086
  timed "$cli" $command > /dev/full 2> "$work/err"
  report "${command%% *} > /dev/full" $?
done
timed "$cli" batch "$work/big.csv" > /dev/full 2> "$work/err"
report "batch > /dev/full" $?
timed "$render" --size 64x48 --frames 3 --seed 1 --out "$work/frames" > /dev/full 2> "$work/err"
report "zarerodi-render > /dev/full" $?
# Closed inside the timer: GNU time would otherwise hand its own report file on as fd 1.
timed sh -c 'exec "$0" "$@" >&-' "$render" --size 64x48 --frames 3 --seed 1 --out "$work/frames" \
  2> "$work/err"
report "zarerodi-render >&-" $?

# One huge record: a line of commas after a good header, then a good row.
for megabytes in 10 20; do
  { echo "$header"; head -c $((megabytes * 1000000)) /dev/zero | tr '\0' ','; echo; echo "$row"; } \
    > "$work/commas.csv"
  timed "$cli" batch "$work/commas.csv" > "$work/out" 2> "$work/err"
  code=$?
  echo "$(report "$megabytes MB line of commas, then 1 row" $code) output $(wc -c < "$work/out")" \
    "bytes; row 2's error column: $(sed -n 2p "$work/out" | grep -o 'row 2[^"]*' | tr -d '\r')"
done
# A header of a million commas, then 100 rows: output size.
{ echo "$header$(head -c 1000000 /dev/zero | tr '\0' ',')"; for i in $(seq 100); do echo "$row"; done; } \
  > "$work/wide.csv"
timed "$cli" batch "$work/wide.csv" > "$work/out" 2> "$work/err"
code=$?
echo "$(report "header of 1 000 000 commas, 100 rows" $code) output $(wc -c < "$work/out") bytes"

# Files as spreadsheets write them.
printf '\xEF\xBB\xBF"kind","paternal","maternal","given","company","date","sex","state"\r\n%s\r\n' \
  "$row" > "$work/bom.csv"
timed "$cli" batch "$work/bom.csv" > "$work/out" 2> "$work/err"
report "BOM, quoted header" $?
{ echo "${header//,/;}"; echo "${row//,/;}"; } > "$work/semicolon.csv"
timed "$cli" batch "$work/semicolon.csv" > "$work/out" 2> "$work/err"
report "semicolon file" $?
{ echo "${header//,/	}"; echo "${row//,/	}"; } > "$work/tab.csv"
timed "$cli" batch "$work/tab.csv" > "$work/out" 2> "$work/err"
report "tab file" $?

# Keys as offices issue them.
for key in DIÑ010101AB2 AB\&010101AB2; do
  timed "$cli" validate "$key" > "$work/err" 2>&1
  code=$?
  : > "$work/out"
  report "validate $key" $code
done
