#!/bin/sh
# Checks that a built program is a 32-bit GUI image for i386 that imports only Windows
# system DLLs (the C and C++ runtimes linked in statically).
#   check_program_image.sh OBJDUMP PROGRAM
set -eu
objdump=$1
program=$2
headers=$("$objdump" -p "$program")
fail() { echo "check_program_image: $program: $1" >&2; exit 1; }
echo "$headers" | grep -q '^Magic[[:space:]]*010b' || fail "not PE32"
echo "$headers" | grep -q '^Subsystem[[:space:]]*00000002' || fail "not the GUI subsystem"
"$objdump" -f "$program" | grep -q 'architecture: i386' || fail "not i386"
imports=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
  case $dll in
    kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|\
    version.dll|comctl32.dll|powrprof.dll|msvcrt.dll) ;;
    *) fail "imports $dll, which Windows does not ship" ;;
  esac
done
echo "check_program_image: $program: PE32 GUI i386, imports: $(echo $imports)"
