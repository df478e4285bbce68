#!/usr/bin/env bash
# The development package: exactly its file list, its Depends, lintian
# without errors or warnings, and the example program built with CMake and
# with pkg-config against arvent and arvent-dev unpacked side by side.
#   confere_dev.sh DEV_PACKAGE MAIN_PACKAGE EXPECTED_LIST EXAMPLE_DIR CMAKE CXX
set -uo pipefail
dev=$1
principal=$2
esperados=$3
exemplo=$4
cmake=$5
cxx=$6
falhas=0
falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -f "$dev" ] || { echo "FAIL: no package at $dev" >&2; exit 1; }

dpkg-deb -c "$dev" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
  sed 's|^\./|/|' | sort > "$tmp/lista"
grep -vE '^(#|$)' "$esperados" | sort > "$tmp/esperada"
diff "$tmp/esperada" "$tmp/lista" > "$tmp/diferencas" ||
  { falha "arvent-dev's files differ from the list (< expected, > packaged):"; cat "$tmp/diferencas" >&2; }
dpkg-deb -c "$dev" | awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; exit 1 }' >&2 ||
  falhas=$((falhas + 1))
[ "$(dpkg-deb -f "$dev" Depends)" = "arvent (= 9.0)" ] || falha "Depends is '$(dpkg-deb -f "$dev" Depends)'"
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || falha "Section is not libdevel"

saida=$(lintian -I "$dev" 2>/dev/null); codigo=$?
echo "lintian -I arvent-dev: exit $codigo${saida:+:
}$saida"
if [ "$codigo" != 0 ] || grep -qE '^[EW]:' <<< "$saida"; then falha "lintian reports errors or warnings"; fi

# Both packages as installed, under a folder of their own.
raiz=$tmp/raiz
dpkg-deb -x "$principal" "$raiz" && dpkg-deb -x "$dev" "$raiz" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
libdir=$raiz/usr/lib/x86_64-linux-gnu
"$cmake" -S "$exemplo" -B "$tmp/cmake" -DCMAKE_PREFIX_PATH="$raiz/usr" -DCMAKE_CXX_COMPILER="$cxx" > "$tmp/log" 2>&1 &&
  "$cmake" --build "$tmp/cmake" > "$tmp/log" 2>&1 || { cat "$tmp/log" >&2; falha "the example does not build with CMake"; }
if [ -x "$tmp/cmake/exemplo_arvent" ]; then
  LD_LIBRARY_PATH=$libdir "$tmp/cmake/exemplo_arvent" > "$tmp/saida_cmake" || falha "the CMake build does not run"
fi
# The system's .pc names /usr; pkg-config is told where that lies here.
# shellcheck disable=SC2046
"$cxx" -std=c++17 -o "$tmp/exemplo_pc" "$exemplo/exemplo.cpp" \
  $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --define-variable=prefix="$raiz/usr" --cflags --libs arvent) ||
  falha "the example does not build with pkg-config"
if [ -x "$tmp/exemplo_pc" ]; then
  LD_LIBRARY_PATH=$libdir "$tmp/exemplo_pc" > "$tmp/saida_pc" || falha "the pkg-config build does not run"
  grep -q '^libarvent 9.0: TBU 17.90' "$tmp/saida_pc" || falha "the packaged library computes another state"
  cmp -s "$tmp/saida_cmake" "$tmp/saida_pc" || falha "the two builds print different results"
  cat "$tmp/saida_pc"
fi

[ "$falhas" = 0 ] || { echo "$falhas check(s) failed" >&2; exit 1; }
echo "arvent-dev checked"
