#!/usr/bin/env bash
# Installs what building, playing and testing the game need on Debian, when it is missing.
set -euo pipefail

packages=(
  cmake make g++ python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libtinyobjloader-dev libstb-dev
  g++-mingw-w64-x86-64-posix
  clang libclang-rt-14-dev
  wine wine64 xvfb xdotool x11-utils imagemagick
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_command=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_command=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_command[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_command[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
