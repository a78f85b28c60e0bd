#!/usr/bin/env bash
# Builds the Windows programs and starts the calculator (under Wine on Linux).
#   tools/run-calculator.sh                        in a window on this display
#   tools/run-calculator.sh --screenshot FILE.png  without a display too: on a private Xvfb
#                                                  display, saves a picture of its windows
set -euo pipefail

usage() {
  echo "usage: $0 [--screenshot FILE.png]" >&2
  exit 64
}
screenshot=""
case $# in
  0) ;;
  2) [ "$1" = "--screenshot" ] || usage; screenshot=$(realpath -m "$2") ;;
  *) usage ;;
esac
cd "$(dirname "$0")/.."

# Wine draws on an X display: without one it prints driver errors and shows nothing.
display_answers() {
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdotool >/dev/null || return 0  # nothing here to ask it with: take it as it is
  xdotool getdisplaygeometry >/dev/null 2>&1
}
if [ -z "$screenshot" ] && ! display_answers; then
  if [ -n "${DISPLAY:-}" ]; then
    echo "run-calculator: the display $DISPLAY does not answer, so the calculator cannot be shown here." >&2
  else
    echo "run-calculator: there is no display here (DISPLAY is not set), so the calculator cannot be shown." >&2
  fi
  echo "run-calculator: to see it all the same, run" >&2
  echo "  $0 --screenshot calculator.png" >&2
  echo "run-calculator: it starts the calculator on a private Xvfb display, saves a picture of its" >&2
  echo "windows to that file and prints the file's path." >&2
  exit 1
fi

./tools/bootstrap.sh
cmake --preset mingw-i686 >/dev/null
cmake --build --preset mingw-i686 -j "$(nproc)"
if [ -n "$screenshot" ]; then
  exec ./tools/with-wine.sh ./tools/screenshot-calculator.sh build/mingw-i686/bin/ixtarolo.exe "$screenshot"
fi
echo "The screen saver is build/mingw-i686/bin/zarerodi.scr: run it with wine and /s, /p HWND, /c or /r."
exec wine build/mingw-i686/bin/ixtarolo.exe
