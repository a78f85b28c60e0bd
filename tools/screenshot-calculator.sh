#!/usr/bin/env bash
# Starts the calculator on the display of tools/with-wine.sh and saves two PNGs: FILE.png, its
# windows as they open (the About box in front of the main dialog), and FILE-main.png, the main
# dialog once the About box is closed with "Cerrar" (Enter presses it). Prints both paths.
#   tools/with-wine.sh tools/screenshot-calculator.sh PROGRAM FILE.png
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: tools/with-wine.sh $0 PROGRAM FILE.png" >&2; exit 64; }
program=$1
out=$(realpath -m "$2")
case "$out" in
  *.png) main_out="${out%.png}-main.png" ;;
  *) main_out="$out-main.png" ;;
esac
[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] || {
  echo "screenshot-calculator: run me inside tools/with-wine.sh" >&2; exit 64; }
mkdir -p "$(dirname "$out")"

wine "$program" </dev/null >/dev/null 2>&1 &
wine_pid=$!
trap 'kill "$wine_pid" 2>/dev/null || true' EXIT

# Polls up to 30 s for a visible window whose title matches, and prints its id.
find_window() {
  local id
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# Polls up to 30 s until no visible window's title matches.
wait_window_gone() {
  for _ in $(seq 1 300); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# The rectangle that holds the given windows, as WxH+X+Y.
area_of() {
  local left top right bottom
  read -r left top right bottom < <(
    for id in "$@"; do xdotool getwindowgeometry --shell "$id"; echo; done |
      awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2}
               /^$/{ if (n++ == 0 || x < l) l = x; if (n == 1 || y < t) t = y;
                     if (x + w > r) r = x + w; if (y + h > b) b = y + h }
               END { print l, t, r, b }')
  echo "$((right - left))x$((bottom - top))+$left+$top"
}
# Saves the area once it is drawn: two captures a moment apart are the same.
capture() { # area file
  local previous="" current
  for _ in $(seq 1 100); do
    import -window root -crop "$1" +repage "$2"
    current=$(md5sum <"$2")
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.2
  done
  echo "screenshot-calculator: the calculator's windows kept changing" >&2
  return 1
}

about=$(find_window '^Acerca de Ixtarolo') || { echo "screenshot-calculator: no About box" >&2; exit 1; }
main=$(find_window '^Ixtarolo$') || { echo "screenshot-calculator: no main dialog" >&2; exit 1; }
capture "$(area_of "$about" "$main")" "$out"

# "Cerrar" is the About box's default button: Enter, typed into the box, closes it.
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait_window_gone '^Acerca de Ixtarolo' ||
  { echo "screenshot-calculator: the About box did not close on Enter (\"Cerrar\")" >&2; exit 1; }
capture "$(area_of "$main")" "$main_out"
echo "$out"
echo "$main_out"
