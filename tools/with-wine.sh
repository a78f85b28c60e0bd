#!/usr/bin/env bash
# Runs a command with a throw-away 32-bit Wine prefix and a private Xvfb display, then cleans up.
#   tools/with-wine.sh [--screen WxH] COMMAND...
# The prefix is prepared so that tests behave: no window manager delays, no crash dialog.
set -euo pipefail

screen=1280x1024
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi

export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ixz-wine.XXXXXX")
export WINEPREFIX

xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Xvfb picks a free display itself and reports it, so runs started together never share one.
display_file="$WINEPREFIX.display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$display_file" ] && break; sleep 0.1; done
number=$(tr -dc '0-9' <"$display_file")
rm -f "$display_file"
[ -n "$number" ] || { echo "with-wine: Xvfb did not start" >&2; exit 1; }
display=":$number"
export DISPLAY=$display

# Start Wine's background services outside the command, or they inherit its output and ctest hangs.
wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
wineserver -k; wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

"$@"
