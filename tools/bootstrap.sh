#!/usr/bin/env bash
# Installs, once, every Debian package the build and the tests need.
# Runs apt only for what is missing; without root it prints the command instead.
#   tools/bootstrap.sh          installs what is missing
#   tools/bootstrap.sh --list   prints the packages, one a line, and installs nothing
set -euo pipefail

native_packages=(
  cmake ninja-build git g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
  zlib1g-dev g++-mingw-w64-i686 binutils-mingw-w64-i686 xvfb imagemagick
  python3 nsis zip unzip p7zip-full osslsigncode openssl faketime fonts-wine fonts-liberation
  strace time hyperfine xdotool mmdebstrap
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
)
# libxinerama1:i386 lets 32-bit Wine see the monitors of the dummy X server's layout.
i386_packages=(wine wine32:i386 libxinerama1:i386)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${native_packages[@]}" "${i386_packages[@]}"
  exit 0
fi

missing=()
for package in "${native_packages[@]}" "${i386_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
fi

if [ "${#missing[@]}" -eq 0 ] && [ "$need_i386" -eq 0 ]; then
  echo "bootstrap: all packages present"
  exit 0
fi

commands=()
[ "$need_i386" -eq 1 ] && commands+=("dpkg --add-architecture i386")
commands+=("apt-get update")
commands+=("DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}")

if [ "$(id -u)" -ne 0 ]; then
  echo "bootstrap: missing packages: ${missing[*]}"
  echo "bootstrap: run as root:"
  for command in "${commands[@]}"; do echo "  sudo sh -c '$command'"; done
  exit 1
fi

for command in "${commands[@]}"; do
  echo "bootstrap: $command"
  sh -c "$command"
done
