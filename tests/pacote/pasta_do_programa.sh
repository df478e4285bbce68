#!/usr/bin/env bash
# The program folder of an installed program is every user's: the package
# carries no portable marker, an install made by root or staged for a package
# gets none while a user's own install does, and the unpacked package's window
# and arvent-cli, run with a fresh HOME (as root when the test is), write
# nothing beside themselves. Every fault is listed before it fails.
#   pasta_do_programa.sh PACKAGE BUILD_DIR
set -uo pipefail
deb=$1
build=$2
falhas=0
falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
tmp=$(mktemp -d)
janela=
trap '[ -n "$janela" ] && kill "$janela" 2>/dev/null; rm -rf "$tmp"' EXIT
marca=portatil

[ -f "$deb" ] || { echo "FAIL: no package at $deb" >&2; exit 1; }
if grep -qE "/opt/arvent/$marca\$" <<< "$(dpkg-deb -c "$deb")"; then falha "the package carries the marker $marca"; fi

# --- the install rule of the marker ------------------------------------------
# Only the marker's own install script: quick, and it writes nothing into the
# build folder, so another user can run it.
regra=$build/desktop/cmake_install.cmake
instala() {  # instala PREFIX [COMMAND PREFIX...]: the marker's component into PREFIX
  local prefixo=$1
  shift
  "$@" cmake -DCMAKE_INSTALL_PREFIX="$prefixo" -DCMAKE_INSTALL_COMPONENT=$marca -P "$regra" > /dev/null
}
outro=()
if [ "$(id -u)" = 0 ]; then
  mkdir -p "$tmp/raiz"
  instala "$tmp/raiz" || falha "cmake --install as root failed"
  [ ! -e "$tmp/raiz/$marca" ] || falha "an install made by root gets the marker"
  if command -v setpriv > /dev/null; then
    outro=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  else
    echo "setpriv missing: a user's own install is not tried" >&2
  fi
fi
if [ "$(id -u)" != 0 ] || [ ${#outro[@]} != 0 ]; then
  mkdir -p "$tmp/usuario" "$tmp/etapa"
  [ ${#outro[@]} = 0 ] || chown 65534:65534 "$tmp/usuario" "$tmp/etapa"
  chmod 755 "$tmp"
  instala "$tmp/usuario" "${outro[@]}" || falha "cmake --install by a user failed"
  [ -f "$tmp/usuario/$marca" ] || falha "a user's own install lacks the marker"
  instala /opt/arvent "${outro[@]}" env DESTDIR="$tmp/etapa" || falha "a staged cmake --install failed"
  [ ! -e "$tmp/etapa/opt/arvent/$marca" ] || falha "a staged install (DESTDIR) gets the marker"
fi

# --- the unpacked package writes nothing into its folder ---------------------
dpkg-deb -x "$deb" "$tmp/x" || { echo "FAIL: dpkg-deb -x $deb" >&2; exit 1; }
programa=$tmp/x/opt/arvent
export QT_QPA_PLATFORM=offscreen
retrato() { (cd "$programa" && find . -printf '%y %m %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }

# corrida WHEN: the window and arvent-cli run by a user with a fresh HOME: the
# window starts from the defaults, in Portuguese, keeping them in the user's
# folder; arvent-cli reads them; the program folder stays as it was.
corrida() {
  local quando=$1 codigo
  export HOME=$tmp/home-$quando XDG_CONFIG_HOME=$tmp/home-$quando/.config
  local usuario=$XDG_CONFIG_HOME/Arvent
  retrato > "$tmp/antes"
  # The window writes the user's settings at start-up; it would run until
  # closed, so it is ended once they are there.
  "$programa/arvent" > "$tmp/janela.log" 2>&1 &
  janela=$!
  for _ in $(seq 1 300); do
    [ -f "$usuario/escala.ini" ] && [ -f "$usuario/arvent.ini" ] && break
    kill -0 "$janela" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$janela" 2>/dev/null; then
    sleep 0.5  # let it finish what it was writing
    kill "$janela"
    wait "$janela" 2>/dev/null
  else
    wait "$janela"; codigo=$?
    falha "$quando: the window ended by itself (exit $codigo): $(cat "$tmp/janela.log")"
  fi
  janela=
  grep -qx 'ID=0' "$usuario/arvent.ini" 2>/dev/null ||
    falha "$quando: the window did not start Portuguese in $usuario/arvent.ini"
  grep -qx 'TEMPMAX=100' "$usuario/escala.ini" 2>/dev/null ||
    falha "$quando: the window did not start from the default scale in $usuario/escala.ini"
  # The user's scale: 10 to 100 °C, 19 points.
  local saida pontos
  saida=$("$programa/arvent-cli" equilibrio --produto Trigo --ui 15 --json) ||
    falha "$quando: arvent-cli equilibrio failed"
  pontos=$(grep -cE '"TBS": -?[0-9]' <<< "$saida")
  [ "$pontos" = 19 ] || falha "$quando: arvent-cli equilibrio drew $pontos points, not the user's 19"
  "$programa/arvent-cli" grafico --tbs 25 --ur 50 -o "$tmp/c.png" && [ -s "$tmp/c.png" ] ||
    falha "$quando: arvent-cli grafico wrote no picture"
  rm -rf "$usuario"
  "$programa/arvent-cli" grafico -o "$tmp/d.png" || falha "$quando: arvent-cli grafico without settings failed"
  [ ! -e "$usuario" ] || falha "$quando: arvent-cli grafico wrote settings"
  retrato > "$tmp/depois"
  diff "$tmp/antes" "$tmp/depois" > "$tmp/diferencas" ||
    { falha "$quando: the program folder changed:"; cat "$tmp/diferencas" >&2; }
}
corrida "first start"
# Left by an older version run as root, they are no one's starting point.
# (Beside a program of another owner they make an older portable folder,
# whose settings stay in use: only root's can be tried.)
restos=0
if [ "$(id -u)" = 0 ]; then
  restos=1
  printf '[Idioma]\nID=1\nVERSAO=9.0\n' > "$programa/arvent.ini"
  printf '[Escala]\nTEMPMIN=10\nTEMPMAX=50\n' > "$programa/escala.ini"
  corrida "old settings beside it"
fi

[ "$falhas" = 0 ] || { echo "$falhas check(s) failed" >&2; exit 1; }
echo "program folder checked, as user $(id -u) (with old settings beside it: $restos)"
