#!/usr/bin/env bash
# Installs the Debian packages Arvent builds, tests and runs with.
# Quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6sql6-sqlite libgl1-mesa-dev qt6-translations-l10n
  libqcustomplot-dev libqcustomplot2.1-qt6 qt6-svg-dev
  poppler-utils libxml2-utils
  libsimpleini-dev libicu-dev
  libxlsxwriter-dev libzip-dev libpugixml-dev libfreexl-dev libpng-dev
  sqlite3 libsqlite3-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth fonts-liberation fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-noto-core
  dpkg-dev help2man desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
