#!/usr/bin/env bash
# Installs what building, playing and testing Quillfern need on Debian, when it is missing.
set -euo pipefail

packages=(build-essential cmake pkg-config libsdl2-dev libgl-dev libgl1-mesa-dri libx11-dev libxdamage-dev libxtst-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
          xvfb xauth x11-utils imagemagick xdotool)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
