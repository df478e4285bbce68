#!/usr/bin/env bash
# Redraws the PNG icons of desktop/icones/ from the two SVG drawings: the
# menu and panel sizes (16-24 px) from the simplified 16 px drawing, the
# larger ones from desktop/arvent.svg. Run it after changing either drawing
# and commit the PNGs; the build only copies them.
set -euo pipefail
cd "$(dirname "$0")/../desktop"
command -v rsvg-convert >/dev/null || { echo "error: needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }
for tamanho in 16 22 24 32 48 64 128 256; do
  if [ "$tamanho" -le 24 ]; then desenho=icones/arvent-16.svg; else desenho=arvent.svg; fi
  rsvg-convert -w "$tamanho" -h "$tamanho" "$desenho" -o "icones/arvent-$tamanho.png"
done
