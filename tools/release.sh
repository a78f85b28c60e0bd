#!/usr/bin/env bash
# Builds both programs in Release mode and makes the release folder: the three programs,
# their ZIP, the installer and SHA256SUMS.
#   tools/release.sh [--test] [BUILD_DIR]      (default build/release-i686)
# --test also runs the install tests on that folder under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

run_tests=0
if [ "${1:-}" = "--test" ]; then run_tests=1; shift; fi
build=${1:-build/release-i686}

./tools/bootstrap.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target release install-probe
if [ "$run_tests" -eq 1 ]; then
  # Each scenario makes its own Wine prefix and display.
  ctest --test-dir "$build" -L install -j1 --output-on-failure
fi
echo "release: $build/release"
ls -l "$build/release"
