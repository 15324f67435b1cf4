#!/usr/bin/env bash
# Installs the Debian packages the given build needs when any is missing.
# Usage: tools/ensure-packages.sh play|test
# As root it runs apt-get (updating the lists first, only when something must be installed);
# otherwise it prints the exact command to run and fails.
set -euo pipefail

runtime_packages=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libbullet-dev libsdl2-dev libsdl2-mixer-dev)
# The desktop window: OpenGL through libepoxy on Mesa, texts through SDL2_ttf with the DejaVu
# fonts, sprite and screenshot PNGs through stb.
runtime_packages+=(libepoxy-dev libsdl2-ttf-dev libstb-dev fonts-dejavu-core libgl1-mesa-dri libglx-mesa0 libegl-mesa0)
# clang with its runtimes (libFuzzer, the sanitizers) builds the fuzz targets of fuzz/.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
# The windowed tests run in a virtual X display.
test_packages+=(xvfb xauth)

case "${1:-}" in
  play) wanted=("${runtime_packages[@]}") ;;
  test) wanted=("${runtime_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
