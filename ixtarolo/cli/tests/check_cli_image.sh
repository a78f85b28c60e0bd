#!/bin/sh
# Checks that ixtarolo-cli.exe is a 32-bit console image that is large-address-aware and
# carries the version data every program of the package carries.
#   check_cli_image.sh OBJDUMP PROGRAM VERSION_TEXT
set -eu
objdump=$1
program=$2
version=$3
headers=$("$objdump" -p "$program")
fail() { echo "check_cli_image: $program: $1" >&2; exit 1; }
echo "$headers" | grep -q '^Magic[[:space:]]*010b' || fail "not PE32"
echo "$headers" | grep -q '^Subsystem[[:space:]]*00000003' || fail "not the console subsystem"
echo "$headers" | grep -q 'large address aware' || fail "not large-address-aware"
# Version strings are UTF-16 in the resource: each character followed by a zero byte.
utf16() { printf '%s' "$1" | sed 's/./&\\x00/g'; }
for text in "OriginalFilename" "ixtarolo-cli.exe" "FileVersion" "$version"; do
  LC_ALL=C grep -qaP "$(utf16 "$text")" "$program" || fail "no \"$text\" in its version data"
done
echo "check_cli_image: $program: PE32 console, large-address-aware, version $version"
