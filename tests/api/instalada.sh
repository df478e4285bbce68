#!/usr/bin/env bash
# The library as a user's program meets it once installed: only the
# installed headers and files, no Qt in its link, the example program
# built with find_package(Arvent) and with pkg-config, and run.
#   instalada.sh BUILD_DIR EXAMPLE_DIR CMAKE CXX
set -euo pipefail
build=$1
exemplo=$2
cmake=$3
cxx=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefixo=$tmp/prefixo

"$cmake" --install "$build" --component desenvolvimento --prefix "$prefixo" > /dev/null
libdir=$(dirname "$(find "$prefixo" -name 'libarvent.so.*.*' -type f)")
echo "installed: $(cd "$prefixo" && find . -type f -o -type l | sort | tr '\n' ' ')"

# The headers name nothing but the standard library and each other.
if grep -hE '^#include' "$prefixo/include/arvent/"*.h | grep -vE '<[a-z_]+>|"arvent/[a-z_]+\.h"'; then
  echo "FAIL: an installed header includes something else" >&2; exit 1
fi
if readelf -d "$libdir"/libarvent.so.*.* | grep -E 'NEEDED.*(Qt|xlsx|zip|pugi|sqlite)'; then
  echo "FAIL: libarvent links a library of the program's windows or files" >&2; exit 1
fi
soname=$(readelf -d "$libdir"/libarvent.so.*.* | sed -n 's/.*SONAME.*\[\(.*\)\]/\1/p')
[ "$soname" = "libarvent.so.9" ] || { echo "FAIL: SONAME is '$soname'" >&2; exit 1; }

# CMake: the package's config and its imported target.
"$cmake" -S "$exemplo" -B "$tmp/cmake" -DCMAKE_PREFIX_PATH="$prefixo" -DCMAKE_CXX_COMPILER="$cxx" > "$tmp/log" 2>&1 ||
  { cat "$tmp/log" >&2; echo "FAIL: configuring the example with find_package(Arvent)" >&2; exit 1; }
"$cmake" --build "$tmp/cmake" > "$tmp/log" 2>&1 || { cat "$tmp/log" >&2; echo "FAIL: building with CMake" >&2; exit 1; }
saida_cmake=$("$tmp/cmake/exemplo_arvent")
echo "CMake build: $saida_cmake"

# pkg-config, from a copy of the prefix elsewhere: the .pc finds it anew.
mv "$prefixo" "$tmp/movido"
prefixo=$tmp/movido
libdir=${libdir/$tmp\/prefixo/$prefixo}
export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion arvent)" = 9.0 ] || { echo "FAIL: pkg-config --modversion arvent" >&2; exit 1; }
# shellcheck disable=SC2046
"$cxx" -std=c++17 -o "$tmp/exemplo_pc" "$exemplo/exemplo.cpp" $(pkg-config --cflags --libs arvent) \
  -Wl,-rpath,"$libdir"
saida_pc=$("$tmp/exemplo_pc")
echo "pkg-config build: $saida_pc"

[ "$saida_cmake" = "$saida_pc" ] || { echo "FAIL: the two builds print different results" >&2; exit 1; }
grep -q '^libarvent 9.0: TBU 17.90 °C' <<< "$saida_pc" || { echo "FAIL: unexpected state" >&2; exit 1; }
grep -q '^8760 states, 0 failed' <<< "$saida_pc" || { echo "FAIL: the array call failed" >&2; exit 1; }
grep -q '^refused: wet-bulb temperature cannot be above' <<< "$saida_pc" || { echo "FAIL: no refusal" >&2; exit 1; }
echo "installed library checked"
