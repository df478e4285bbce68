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
  pybind11-dev python3-dev python3-numpy
  xvfb xauth fonts-liberation fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-noto-core
  dpkg-dev help2man desktop-file-utils appstream lintian
  locales
)

# The test suite runs again under these: the users' comma-decimal locales.
locales_needed=(pt_BR.UTF-8 de_DE.UTF-8)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
missing_locales=()
have_locales=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-')
for l in "${locales_needed[@]}"; do
  norm=$(echo "$l" | tr 'A-Z' 'a-z' | tr -d '-')
  grep -qx "$norm" <<<"$have_locales" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${missing[*]} ${missing_locales[*]}" >&2; exit 1; }
  as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ ${#missing_locales[@]} -gt 0 ]; then
  echo "Generating locales: ${missing_locales[*]}"
  for l in "${missing_locales[@]}"; do
    # Uncomments "# pt_BR.UTF-8 UTF-8" in /etc/locale.gen, or adds the line.
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      "${as_root[@]}" sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  "${as_root[@]}" locale-gen >/dev/null
fi
