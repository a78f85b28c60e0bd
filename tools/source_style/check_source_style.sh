#!/usr/bin/env bash
# Fails when a source of ROOT leaves the house style of its includes and headers:
#   check_source_style.sh ROOT [DIR...]
# every quoted include names its file from ROOT ("zarerodi/shell/power_win.h"), so that one
# path means one file from anywhere; every header starts its code with #pragma once.
# DIR (default ROOT) limits the files looked at.
set -euo pipefail
root=$1
shift
[ $# -gt 0 ] || set -- "$root"

faults=0
while IFS= read -r -d '' file; do
  while IFS=: read -r line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    if [ ! -f "$root/$target" ]; then
      echo "$file:$line: include not named from the repository root: $target"
      faults=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  if [[ $file == *.h ]]; then
    # The first line that is neither blank nor inside a comment.
    first=$(awk '
      inside { if (index($0, "*/")) inside = 0; next }
      /^[[:space:]]*\/\*/ { if (!index($0, "*/")) inside = 1; next }
      /^[[:space:]]*(\/\/|$)/ { next }
      { print; exit }' "$file")
    if [ "$first" != "#pragma once" ]; then
      echo "$file: header does not start with #pragma once: ${first:-(empty)}"
      faults=1
    fi
  fi
done < <(find "$@" \( -name build -o -name .git \) -prune -o \
           -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.rc' \) -print0)

[ "$faults" -eq 0 ] && echo "every include and header in the house style ($*)"
exit "$faults"
