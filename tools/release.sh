#!/usr/bin/env bash
# Builds the release folder with the release preset (the flags the tests run with): the three
# programs and their texts, their ZIP, the installer and SHA256SUMS, the same bytes for every
# build of a commit.
#   tools/release.sh [--sign] [--test] [BUILD_DIR]      (default build/release)
# --sign also makes BUILD_DIR/release-signed: the programs, the uninstaller and the installer
#        signed with the certificate and key named by IXZ_SIGN_CERT and IXZ_SIGN_KEY (see
#        tools/sign-program.sh), and SHA256SUMS of the signed files.
# --test also runs the install tests on the unsigned folder under Wine.
# SOURCE_DATE_EPOCH, when set, is the time written into the release; otherwise the commit's.
# RELEASE_JOBS sets the build's parallel jobs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."

sign=0
run_tests=0
while [ $# -gt 0 ]; do
  case $1 in
    --sign) sign=1; shift;;
    --test) run_tests=1; shift;;
    -*) echo "release: unknown option $1" >&2; exit 64;;
    *) break;;
  esac
done
build=${1:-build/release}
if [ "$sign" -eq 1 ] && { [ -z "${IXZ_SIGN_CERT:-}" ] || [ -z "${IXZ_SIGN_KEY:-}" ]; }; then
  echo "release: --sign needs IXZ_SIGN_CERT and IXZ_SIGN_KEY (see tools/sign-program.sh)" >&2
  exit 64
fi

./tools/bootstrap.sh
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j "${RELEASE_JOBS:-$(nproc)}" --target release
if [ "$sign" -eq 1 ]; then
  cmake --build "$build" --target release-signed
fi
if [ "$run_tests" -eq 1 ]; then
  cmake --build "$build" -j "${RELEASE_JOBS:-$(nproc)}" --target install-probe
  # Each scenario makes its own Wine prefix and display.
  ctest --test-dir "$build" -L '^install$' -j1 --output-on-failure
fi
echo "release: $build/release"
ls -l "$build/release"
if [ "$sign" -eq 1 ]; then
  echo "release: signed: $build/release-signed"
  ls -l "$build/release-signed"
fi
