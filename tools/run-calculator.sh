#!/usr/bin/env bash
# Builds the Windows programs and starts the calculator (under Wine on Linux).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/bootstrap.sh
cmake --preset mingw-i686 >/dev/null
cmake --build --preset mingw-i686 -j "$(nproc)"
echo "The screen saver is build/mingw-i686/bin/zarerodi.scr: run it with wine and /s, /p HWND, /c or /r."
exec wine build/mingw-i686/bin/ixtarolo.exe
