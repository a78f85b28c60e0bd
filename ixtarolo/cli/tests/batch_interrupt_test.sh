#!/usr/bin/env bash
# Ctrl-C (SIGINT) during a batch on eight jobs: the output ends after a whole row and the exit
# code is 130, both while rows pour in and while the input waits on an open pipe.
#   batch_interrupt_test.sh CLI
set -euo pipefail
set -m  # job control: a background job keeps SIGINT instead of ignoring it
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
header='kind,paternal,maternal,given,company,date,sex,state'
row='person,Pérez,López,Juan,,1985-07-14,H,JC'
failures=0

# wait_for FILE BYTES: until the file holds that many bytes, for at most 20 s
wait_for() {
  local deadline=$((SECONDS + 20))
  while [ "$(stat -c %s "$1")" -lt "$2" ]; do
    if [ $SECONDS -ge $deadline ]; then echo "no output after 20 s"; return 1; fi
    sleep 0.05
  done
}

# check LABEL CODE: exit 130, a message, and an output of whole rows, each the one expected
check() {
  local label=$1 code=$2
  if [ "$code" -ne 130 ]; then echo "$label: exit $code, expected 130"; failures=$((failures + 1)); fi
  if ! grep -q "interrupted; the output ends after row" "$work/err"; then
    echo "$label: no message: $(cat "$work/err")"; failures=$((failures + 1))
  fi
  if [ "$(tail -c 2 "$work/out" | od -An -c | tr -d ' ')" != '\r\n' ]; then
    echo "$label: the output ends in the middle of a row"; failures=$((failures + 1))
  fi
  local expected bad
  expected=$(sed -n 2p "$work/out")
  bad=$(tail -n +2 "$work/out" | grep -cvxF -- "$expected" || true)
  if [ "$bad" -ne 0 ]; then echo "$label: $bad rows differ from the first"; failures=$((failures + 1)); fi
}

# Rows as fast as they come.
: > "$work/out"
# $! is the last process of the pipeline: the batch alone gets the signal.
{ echo "$header"; yes "$row"; } | "$cli" batch - --jobs 8 --no-progress > "$work/out" 2> "$work/err" &
pid=$!
wait_for "$work/out" 4000000
kill -INT "$pid"
code=0
wait "$pid" || code=$?
check "rows pouring in" "$code"

# A pipe that stays open with nothing more to read: a sleeping writer holds it.
: > "$work/out"
mkfifo "$work/input"
"$cli" batch "$work/input" --jobs 8 --no-progress > "$work/out" 2> "$work/err" &
pid=$!
(printf '%s\n%s\n' "$header" "$row"; exec sleep 60) > "$work/input" &
writer=$!
wait_for "$work/out" 100
kill -INT "$pid"
code=0
wait "$pid" || code=$?
kill "$writer"
check "waiting input" "$code"

exit $((failures > 0))
