#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, tests and runs with.
# As root the missing ones are installed non-interactively; otherwise the one
# apt-get line to run is printed and the script fails.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  rapidjson-dev libcli11-dev libstb-dev
  libunwind-dev libdw-dev elfutils gdb
  qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev fonts-wqy-microhei
  xvfb xdotool poppler-utils libxml2-dev
  qt6-l10n-tools qt6-tools-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "missing packages; run as root:"
  echo "  apt-get install -y ${missing[*]}"
  exit 1
fi
