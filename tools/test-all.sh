#!/usr/bin/env bash
# Builds everything and runs every test: native engines and tools, the Windows programs
# under Wine and Xvfb, a short fuzzing run under ASan and UBSan, and two release builds that
# must give the same bytes.
#   tools/test-all.sh               on this machine, installing what is missing
#   tools/test-all.sh --fresh-root  the same, inside a brand-new Debian 12 root (as CI runs it)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") ;;
  --fresh-root) exec ./tools/in-fresh-root.sh ./tools/test-all.sh ;;
  *) echo "usage: $0 [--fresh-root]" >&2; exit 64 ;;
esac
[ $# -le 1 ] || { echo "usage: $0 [--fresh-root]" >&2; exit 64; }

./tools/bootstrap.sh
jobs=$(nproc)
stage() { echo "== $1 (${SECONDS}s so far)"; }

stage "native: engines, tools and their tests"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native

stage "fuzz: libFuzzer under ASan and UBSan"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
./tools/run-fuzzers.sh build/fuzz "${FUZZ_SECONDS:-20}"

stage "mingw-i686: the Windows programs and their tests under Wine"
cmake --preset mingw-i686 >/dev/null
cmake --build --preset mingw-i686 -j "$jobs"
./tools/with-wine.sh ctest --preset mingw-i686

# After the Windows tests, whose release folder the two builds must reproduce.
stage "release: two builds of this commit, compared byte for byte"
./tools/check-reproducible-release.sh build/mingw-i686/release
stage "all tests passed"
