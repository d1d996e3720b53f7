#!/usr/bin/env bash
# Installs everything the project needs on Debian 12 (needs root or sudo).
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential g++ cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libgl-dev qt6-image-formats-plugins
  qt6-translations-l10n
  qt6-svg-dev libqt6svg6 breeze-icon-theme
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev
  python3 python3-ezdxf python3-xlrd python3-olefile python3-pil
  libtiff-tools emf2svg poppler-utils
  xvfb xauth fonts-dejavu-core fonts-wqy-zenhei xdotool imagemagick libx11-dev
  openbox
  openssl
  shared-mime-info desktop-file-utils xdg-utils libglib2.0-bin
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
