#!/usr/bin/env bash
# Installs the Debian packages pickfall needs to build, test and run; does nothing when all are there.
# With --clang also clang and its sanitizer and libFuzzer run-times, for the checking build that CI
# runs (scripts/sanitize) and the fuzz targets (scripts/fuzz).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libgles-dev
  libbullet-dev nlohmann-json3-dev libstb-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # For the style check of CI (scripts/check-style).
  clang-format
  # For the scenarios that play a real window on a private X server and move the device clock.
  xvfb openbox xdotool gdb faketime
)
if [ "${1:-}" = "--clang" ]; then PACKAGES+=(clang libclang-rt-dev); fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
