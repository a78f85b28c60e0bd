#!/usr/bin/env bash
# Fails when an engine is not the portable code it must be in every build.
#   check_engine_portable.sh sources DIR...
#     no source under DIR includes windows.h or another Windows header;
#   check_engine_portable.sh library NM IMPORT_LIB_DIR SYMBOL_LIST LIBRARY...
#     no static LIBRARY built for Windows refers to a Windows function: no DLL import
#     (__imp_ symbol) and no symbol that a Windows system library provides. The symbols of
#     the system libraries are kept in SYMBOL_LIST, made again when a library is newer.
set -euo pipefail

# Windows API headers, by name; a path in front (sdk/windows.h) counts too.
header_names='windows|windowsx|win[a-z0-9_]*|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|ole2|olectl|oleauto|powrprof|pbt|mmsystem|tchar|wtypes|basetsd|minwindef|[a-z]*api|uxtheme|dwmapi|versionhelpers|imm|intsafe'
include_pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]([^<>\"]*/)?($header_names)\\.h[>\"]"

# The system libraries a Windows program could reach the platform through.
system_libraries=(kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 comctl32 comdlg32
                  powrprof version winmm ws2_32 winspool shlwapi uxtheme dwmapi imm32)

check_sources() {
  local found
  found=$(grep -rniE --include='*.h' --include='*.hpp' --include='*.c' --include='*.cc' \
            --include='*.cpp' "$include_pattern" "$@" || true)
  if [ -n "$found" ]; then
    echo "engine sources include Windows headers:"
    echo "$found"
    return 1
  fi
  echo "no engine source includes a Windows header ($*)"
}

list_system_symbols() {
  local nm=$1 import_dir=$2 list=$3 archives=() name
  for name in "${system_libraries[@]}"; do
    [ -f "$import_dir/lib$name.a" ] && archives+=("$import_dir/lib$name.a")
  done
  [ "${#archives[@]}" -gt 0 ] || { echo "no Windows import libraries under $import_dir"; return 2; }
  if [ -s "$list" ] && [ -z "$(find "${archives[@]}" -newer "$list" -print -quit)" ]; then return 0; fi
  "$nm" -g --defined-only "${archives[@]}" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u \
    >"$list.$$"
  mv "$list.$$" "$list"
}

check_libraries() {
  local nm=$1 import_dir=$2 provided=$3
  shift 3
  list_system_symbols "$nm" "$import_dir" "$provided" || return 2

  local failed=0
  for library in "$@"; do
    local undefined imports windows
    undefined=$("$nm" -u "$library" | awk 'NF == 2 && $1 == "U" { print $2 }' | sort -u)
    imports=$(grep '^__imp_' <<<"$undefined" || true)
    windows=$(comm -12 <(echo "$undefined") "$provided")
    if [ -n "$imports$windows" ]; then
      echo "$library refers to Windows functions:"
      printf '%s\n' $imports $windows | sort -u | sed 's/^/  /'
      failed=1
    else
      echo "$library refers to no Windows function"
    fi
  done
  return $failed
}

case "${1:-}" in
  sources) shift; check_sources "$@" ;;
  library) shift; check_libraries "$@" ;;
  *) echo "usage: $0 sources DIR... | library NM IMPORT_LIB_DIR SYMBOL_LIST LIBRARY..." >&2; exit 64 ;;
esac
