#!/usr/bin/env bash
# Installs the Debian packages the build, the demo data and the tests need, when any is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-format clang libclang-rt-14-dev pkg-config ca-certificates python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libmpg123-dev libcurl4-openssl-dev libpng-dev libjpeg-dev nlohmann-json3-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng festival festvox-us-slt-hts sox libsox-fmt-mp3 lame
  libwebkit2gtk-4.1-dev
  desktop-file-utils appstream
)
# The tests also run a speech recogniser over the word voices.
[ "${1:-}" = "--with-display" ] && packages+=(xvfb xauth time xdotool pocketsphinx pocketsphinx-en-us)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
