#!/usr/bin/env bash
# tools/run-calculator.sh where there is no display: it says so plainly, offers the way that
# works there, and fails; that way (the calculator on a private Xvfb display, a PNG of its
# windows) works and prints the PNG's path.
#   run-calculator-test.sh PROGRAM FOLDER
set -euo pipefail
tools=$(cd "$(dirname "$0")/.." && pwd)
program=$1
folder=$2
fail() { echo "run-calculator-test: $1" >&2; exit 1; }

status=0
message=$(env -u DISPLAY "$tools/run-calculator.sh" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a display, not 1"
grep -q 'no display' <<<"$message" || fail "does not say that there is no display: $message"
grep -q -- '--screenshot' <<<"$message" || fail "offers no way that works without one: $message"
if grep -qi 'driver' <<<"$message"; then fail "shows Wine's driver errors: $message"; fi

# A folder of this run's own (runs of the suite side by side share the build tree); the picture
# then takes its place in FOLDER in one step.
mkdir -p "$folder"
work=$(mktemp -d "$folder/run.XXXXXX")
trap 'rm -rf "$work"' EXIT
printed=$(env -u DISPLAY "$tools/with-wine.sh" "$tools/screenshot-calculator.sh" "$program" \
            "$work/calculator.png")
[ "$printed" = "$work/calculator.png" ] || fail "printed '$printed', not the PNG's path"
read -r width height colours < <(identify -format '%w %h %k\n' "$work/calculator.png")
# At least the About box (256 x 240 dialog units), and a picture rather than one colour.
[ "$width" -ge 384 ] && [ "$height" -ge 360 ] || fail "a ${width}x${height} picture"
[ "$colours" -gt 16 ] || fail "only $colours colours"
mv -f "$work/calculator.png" "$folder/calculator.png"
echo "run-calculator-test: no display reported; ${width}x${height} screenshot at $folder/calculator.png"
