#!/usr/bin/env bash
# The package unpacked with dpkg-deb -x into a temporary folder: its
# arvent-cli runs from there, finding its database beside itself.
#   roda_extraido.sh PACKAGE WORKBOOK (a workbook of readings, converted in a copy)
set -uo pipefail
deb=$1
pasta_leituras=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp" || { echo "FAIL: dpkg-deb -x $deb" >&2; exit 1; }
cli=$tmp/opt/arvent/arvent-cli
falhas=0
# confere WHAT EXPECTED-TEXT COMMAND...: exit 0, the text in stdout, no stderr.
confere() {
  local oque=$1 trecho=$2
  shift 2
  local saida erro codigo
  saida=$("$@" 2> "$tmp/erro"); codigo=$?
  erro=$(cat "$tmp/erro")
  printf '%s\n' "$saida"
  if [ "$codigo" != 0 ] || [ -n "$erro" ] || ! grep -qF -- "$trecho" <<< "$saida"; then
    echo "FAIL: $oque: exit $codigo, stderr: $erro" >&2
    falhas=$((falhas + 1))
  fi
}
# Settings and scales of the user running the test stay out of it.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config
confere "arvent-cli --version" "arvent-cli (Arvent) 9.0" "$cli" --version
# The window's answer needs no display.
confere "arvent --version" "arvent (Arvent) 9.0" env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/opt/arvent/arvent" --version
confere "arvent-cli estado" "Wet-bulb temperature (°C)            17,90" "$cli" estado --tbs 25 --ur 50
confere "arvent-cli equilibrio --listar" "Henderson modificada" "$cli" equilibrio --listar
# The grain commands read the same database without Qt.
confere "arvent-cli ue" "EMC:              14,17 % w.b." "$cli" ue --produto Milho --equacao "Henderson modificada" --tbs 25 --ur 70 --modelo ashrae
# The pictures are drawn by its helper beside it.
confere "arvent-cli grafico" '"largura": 1000' env QT_QPA_PLATFORM=offscreen "$cli" grafico --tbs 25 --ur 50 --json -o "$tmp/c.png"
# So are the workbook readings.
cp "$pasta_leituras" "$tmp/leituras.xlsx"
confere "arvent-cli psicrometro on a workbook" "Done: the wet bulbs are in column C" "$cli" psicrometro "$tmp/leituras.xlsx"
[ "$falhas" = 0 ] || exit 1
