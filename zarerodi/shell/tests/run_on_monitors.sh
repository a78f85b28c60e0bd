#!/usr/bin/env bash
# Runs the monitor test program on a layout of real monitors and keeps its screenshots as PNG.
#   run_on_monitors.sh NAME LAYOUT TEST_PROGRAM SCREENSHOT_DIR
set -euo pipefail
name=$1 layout=$2 program=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
status=0
# The program saves its BMP into SCREENSHOT_DIR, the screenshots folder beside its bin folder.
ZARERODI_LAYOUT_NAME=$name "$here/../../../tools/with-wine.sh" --monitors "$layout" wine "$program" ||
  status=$?
for bmp in "$shots/zarerodi_monitors_$name.bmp" "$shots/zarerodi_monitors_${name}_defaults.bmp"; do
if [ -f "$bmp" ]; then
  convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  echo "screenshot: ${bmp%.bmp}.png"
fi
done
exit $status
