#!/usr/bin/env bash
# Installs the Debian packages pickfall needs to build, test and run; does nothing when all are there.
# With --clang also clang and its sanitizer and libFuzzer run-times, for the checking build that CI
# runs (scripts/sanitize) and the fuzz targets (scripts/fuzz). With --web also what the browser
# build and its test need (scripts/web): emscripten, Chromium, and the sources of SDL2 and Bullet
# from Debian's source packages, unpacked into .cache/web/src (emscripten's own ports download
# them, which needs a network this machine may not have).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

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
if [ "${1:-}" = "--web" ]; then PACKAGES+=(emscripten chromium nodejs dpkg-dev xz-utils); fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# The source packages, fetched with a private list of Debian's source archive and private
# package-list folders, so the machine's own apt set-up is left as it was.
fetch_web_sources() {
  local cache="$ROOT/.cache/web" src="$ROOT/.cache/web/src"
  if compgen -G "$src/libsdl2-*/include/SDL.h" >/dev/null && compgen -G "$src/bullet-*/src/btBulletDynamicsAll.cpp" >/dev/null; then
    return 0
  fi
  local apt="$cache/apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  # The archive the machine already installs its main suite from.
  local uri
  uri="$(apt-cache policy | awk -v s="$suite/main" '$3 == s { print $2; exit }')"
  if [ -z "$uri" ]; then
    echo "deps: no apt source for $suite/main; cannot fetch SDL2 and Bullet" >&2
    exit 1
  fi
  echo "deb-src $uri $suite main" >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  echo "deps: fetching the sources of SDL2 and Bullet from Debian"
  apt-get -qq "${opts[@]}" update
  (cd "$src" && apt-get -qq "${opts[@]}" source libsdl2 bullet >/dev/null)
}

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ "${1:-}" = "--web" ]; then fetch_web_sources; fi
