#!/usr/bin/env bash
# Runs a command of the signing tests with @DIR@ in its arguments replaced by this run's signing
# folder: inside the run's own Wine prefix (tools/with-wine.sh), which goes when the run ends,
# or FALLBACK outside one. Runs of the suite side by side share the build tree, not a prefix.
#   in-signing-folder.sh FALLBACK COMMAND ARG...
set -euo pipefail
dir=$1
shift
[ -n "${WINEPREFIX:-}" ] && dir=$WINEPREFIX/signing-test
arguments=()
for argument in "$@"; do arguments+=("${argument//@DIR@/$dir}"); done
exec "${arguments[@]}"
