#!/usr/bin/env bash
# Runs a command with a throw-away 32-bit Wine prefix and a private X display, then cleans up.
#   tools/with-wine.sh [--screen WxH | --monitors WxH+X+Y[,WxH+X+Y...]] COMMAND...
# The prefix is prepared so that tests behave: no window manager delays, no crash dialog.
# --screen gives one Xvfb screen. --monitors gives real monitors: the dummy-driver X server
# with a Xinerama layout (needs root); X and Y place each monitor in the X root, the first one
# is Wine's primary monitor at 0,0, so one placed left of or above it gets a negative origin.
# The root window is painted IXZ_ROOT_COLOUR (#FF00FF) first, so that a place no window covers
# shows in a screenshot; the command finds the layout in IXZ_MONITORS.
set -euo pipefail

screen=1280x1024
monitors=""
case "${1:-}" in
  --screen) screen=$2; shift 2 ;;
  --monitors) monitors=$2; shift 2 ;;
esac

export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/ixz-wine.XXXXXX")
export WINEPREFIX

x_pid=""
x_files="$WINEPREFIX.x"
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ -n "$x_pid" ]; then
    kill "$x_pid" >/dev/null 2>&1 || true
    wait "$x_pid" 2>/dev/null || true
  fi
  rm -rf "$WINEPREFIX" "$x_files"
}
trap cleanup EXIT
mkdir -p "$x_files"

# One Screen of exactly its size per monitor (without its own Modeline a screen comes up at
# 1024x768), placed in one Xinerama layout.
write_xorg_config() {
  local index=0 monitor size x y width height
  local -a monitor_list
  printf 'Section "ServerFlags"\n  Option "Xinerama" "on"\n  Option "AutoAddDevices" "false"\n'
  printf '  Option "AutoEnableDevices" "false"\n  Option "DontVTSwitch" "true"\nEndSection\n'
  local layout='Section "ServerLayout"\n  Identifier "layout"\n'
  IFS=, read -ra monitor_list <<<"$1"
  for monitor in "${monitor_list[@]}"; do
    [[ $monitor =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] ||
      { echo "with-wine: monitor $monitor is not WxH+X+Y" >&2; return 1; }
    width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    size="${width}x${height}"
    # About 30 Hz, with the pixel clock kept within the 11 to 300 MHz the dummy driver takes.
    local htotal=$((width + 24)) vtotal=$((height + 3))
    local kilohertz=$((htotal * vtotal * 30 / 1000))
    ((kilohertz > 250000)) && kilohertz=250000
    ((kilohertz < 12000)) && kilohertz=12000
    local clock
    printf -v clock '%d.%03d' $((kilohertz / 1000)) $((kilohertz % 1000))
    printf 'Section "Device"\n  Identifier "card%d"\n  Driver "dummy"\n  VideoRam 1048576\nEndSection\n' "$index"
    printf 'Section "Monitor"\n  Identifier "monitor%d"\n  HorizSync 1-10000\n  VertRefresh 1-200\n' "$index"
    printf '  Modeline "%s" %s %d %d %d %d %d %d %d %d\nEndSection\n' "$size" "$clock" \
      "$width" $((width + 8)) $((width + 16)) "$htotal" "$height" $((height + 1)) $((height + 2)) "$vtotal"
    printf 'Section "Screen"\n  Identifier "screen%d"\n  Device "card%d"\n  Monitor "monitor%d"\n' \
      "$index" "$index" "$index"
    printf '  DefaultDepth 24\n  SubSection "Display"\n    Depth 24\n    Modes "%s"\n' "$size"
    printf '    Virtual %d %d\n  EndSubSection\nEndSection\n' "$width" "$height"
    layout+="  Screen $index \"screen$index\" $x $y\n"
    index=$((index + 1))
  done
  printf "${layout}EndSection\n"
}

# The X server picks a free display itself and reports it, so runs started together never
# share one.
display_file="$x_files/display"
if [ -z "$monitors" ]; then
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  x_pid=$!
else
  [ "$(id -u)" -eq 0 ] || { echo "with-wine: --monitors runs the X server as root" >&2; exit 1; }
  write_xorg_config "$monitors" >"$x_files/xorg.conf"
  Xorg -config "$x_files/xorg.conf" -logfile "$x_files/xorg.log" -noreset -nolisten tcp \
    -displayfd 3 3>"$display_file" >/dev/null 2>&1 &
  x_pid=$!
  export IXZ_MONITORS=$monitors
fi
for _ in $(seq 1 100); do [ -s "$display_file" ] && break; sleep 0.1; done
number=$(tr -dc '0-9' <"$display_file")
if [ -z "$number" ]; then
  echo "with-wine: the X server did not start" >&2
  [ -f "$x_files/xorg.log" ] && grep -E '\(EE\)' "$x_files/xorg.log" >&2
  exit 1
fi
display=":$number"
export DISPLAY=$display
if [ -n "$monitors" ]; then
  export IXZ_ROOT_COLOUR=FF00FF
  xsetroot -solid "#$IXZ_ROOT_COLOUR"
fi

# Start Wine's background services outside the command, or they inherit its output and ctest hangs.
wineboot -i </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
wineserver -k; wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit 0 </dev/null >/dev/null 2>&1

"$@"
