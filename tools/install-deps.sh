#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  g++ cmake ninja-build ccache pkg-config clang-format
  # the identifier naming check (tools/check-naming.sh)
  clang-tidy
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # a faster linker, used when installed (the test programs are large static links)
  mold
  # platform layer backends
  qt6-base-dev libqt6opengl6-dev libgl-dev libglu1-mesa-dev
  portaudio19-dev libasound2-dev
  libpugixml-dev libmpg123-dev
  # text to speech
  libespeak-ng-dev
  # headless display for window, picture and GL tests
  xvfb xauth fonts-dejavu-core
  # the window layer asks the X server directly for the mouse buttons held
  libxcb1-dev
  # character maps for the locale a configuration test builds with localedef
  locales
  # the launcher's end-to-end test clicks through the X server's test input
  libxcb-xtest0-dev
  # real input for the skin surface's and the wave editor toolkit's screen tests
  xdotool x11-utils
  # the end-to-end tests read the screen as xwd does
  x11-apps
  # Caps Lock from X's keyboard extension; the wave editor's picture files
  libx11-dev libdevil-dev
  # the reference decoder the pxd decode benchmark is compared with
  libflac-dev
  # compressed audio and video export
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # the filter enumerator lists the media filters
  libavfilter-dev
  # downloads of URLs to files (http and https)
  libcurl4-openssl-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
