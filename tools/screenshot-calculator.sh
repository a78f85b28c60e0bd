#!/usr/bin/env bash
# Starts the calculator on the display of tools/with-wine.sh, saves a PNG of its windows as
# they open (the About box in front of the main dialog) and prints the PNG's path.
#   tools/with-wine.sh tools/screenshot-calculator.sh PROGRAM FILE.png
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tools/with-wine.sh $0 PROGRAM FILE.png" >&2; exit 64; }
program=$1
out=$(realpath -m "$2")
[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] || {
  echo "screenshot-calculator: run me inside tools/with-wine.sh" >&2; exit 64; }
mkdir -p "$(dirname "$out")"

wine "$program" </dev/null >/dev/null 2>&1 &

# Polls up to 30 s for a window whose title matches, and prints its id.
find_window() {
  local id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
about=$(find_window '^Acerca de Ixtarolo') || { echo "screenshot-calculator: no About box" >&2; exit 1; }
main=$(find_window '^Ixtarolo$') || { echo "screenshot-calculator: no main dialog" >&2; exit 1; }

# The rectangle that holds both windows.
read -r left top right bottom < <(
  for id in "$about" "$main"; do xdotool getwindowgeometry --shell "$id"; echo; done |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2}
             /^$/{ if (n++ == 0 || x < l) l = x; if (n == 1 || y < t) t = y;
                   if (x + w > r) r = x + w; if (y + h > b) b = y + h }
             END { print l, t, r, b }')
area="$((right - left))x$((bottom - top))+$left+$top"

# The windows are drawn once two captures a moment apart are the same.
previous=""
for _ in $(seq 1 100); do
  import -window root -crop "$area" +repage "$out"
  current=$(md5sum <"$out")
  [ "$current" = "$previous" ] && { echo "$out"; exit 0; }
  previous=$current
  sleep 0.2
done
echo "screenshot-calculator: the calculator's windows kept changing" >&2
exit 1
