#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; installs only
# what is missing, so running it again on a ready machine does nothing.
#   scripts/install-deps.sh              what building and testing need
#   scripts/install-deps.sh --dev-tools  also clang-format and clang-tidy,
#                                        for scripts/format.sh and lint.sh
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build ccache lld pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  # core libraries
  zlib1g-dev libpng-dev libjpeg-dev libpugixml-dev nlohmann-json3-dev
  libssl-dev libzip-dev libmuparser-dev libboost-dev
  # tools the tests check our output with
  python3 python3-numpy python3-scipy python3-vtk9 python3-pycryptodome curl gettext libxml2-utils util-linux locales clang
  poppler-utils fonts-liberation2 fonts-dejavu-core
  mesa-utils-bin xvfb
  # the stacks of a window test's child that hangs as its window goes
  gdb
  # videos, STL surfaces: ffprobe and ffmpeg, numpy-stl, admesh; the
  # ray tracer that renders the POV-Ray scenes, with its include files
  ffmpeg python3-stl admesh povray povray-includes
  # GUI layer
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libgl-dev libegl-dev libglu1-mesa-dev libgl1-mesa-dri libfreetype-dev
  libqscintilla2-qt6-dev
)

if [ "${1:-}" = "--dev-tools" ]; then
  packages+=(clang-format clang-tidy)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-format tests run under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
