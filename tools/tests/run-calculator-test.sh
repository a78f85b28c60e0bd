#!/usr/bin/env bash
# tools/run-calculator.sh where there is no display: it says so plainly, offers the way that
# works there, and fails; that way (the calculator on a private Xvfb display, a PNG of its
# windows as they open and one of the main dialog after "Cerrar") works and prints both paths.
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
expected=$(printf '%s\n%s' "$work/calculator.png" "$work/calculator-main.png")
[ "$printed" = "$expected" ] || fail "printed '$printed', not the two PNGs' paths"
# Is the picture at least the size of its dialog (a dialog unit is 1.5 pixels each way under
# Wine's 6x12 font), and a picture rather than one colour? The About box is 256 x 240 units,
# the main dialog 302 x 214.
check_picture() { # file what min_width min_height
  local width height colours
  read -r width height colours < <(identify -format '%w %h %k\n' "$1")
  [ "$width" -ge "$3" ] && [ "$height" -ge "$4" ] || fail "$2: a ${width}x${height} picture"
  [ "$colours" -gt 16 ] || fail "$2: only $colours colours"
  echo "${width}x${height}"
}
about_size=$(check_picture "$work/calculator.png" "About box over the main dialog" 384 360)
main_size=$(check_picture "$work/calculator-main.png" "main dialog" 453 321)
# Closed with "Cerrar", the About box is gone: the second picture is another one.
! cmp -s "$work/calculator.png" "$work/calculator-main.png" || fail "the two pictures are the same"
mv -f "$work/calculator.png" "$work/calculator-main.png" "$folder/"
echo "run-calculator-test: no display reported; screenshots $about_size at $folder/calculator.png" \
     "and $main_size at $folder/calculator-main.png"
