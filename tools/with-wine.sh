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
WINEPREFIX=$(mktemp -d /tmp/ixz-wine.XXXXXX)
export WINEPREFIX

display=""
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# A free display number: try from 90 upwards.
for number in $(seq 90 150); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    display=":$number"
    break
  fi
done
[ -n "$display" ] || { echo "with-wine: no free X display" >&2; exit 1; }
export DISPLAY=$display
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

# Start Wine's background services outside the command, or they inherit its output and ctest hangs.
wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
wineserver -k; wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

"$@"
