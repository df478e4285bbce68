#!/usr/bin/env bash
# The built package: its file list, /opt/arvent the same as a stripped
# portable install, its Depends, and what desktop-file-validate,
# appstreamcli and lintian say of it. Every fault is listed before it fails.
#   confere_conteudo.sh PACKAGE BUILD_DIR EXPECTED_LIST
set -uo pipefail
# Checks grep what a command printed as a whole: "cmd | grep -q" would
# fail at random under pipefail when grep stops reading early (SIGPIPE).
deb=$1
build=$2
esperados=$3
falhas=0
falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

[ -f "$deb" ] || { echo "FAIL: no package at $deb" >&2; exit 1; }
for ferramenta in dpkg-deb desktop-file-validate appstreamcli lintian readelf; do
  command -v "$ferramenta" >/dev/null || { echo "FAIL: $ferramenta missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

# --- contents list -----------------------------------------------------------
dpkg-deb -c "$deb" > "$tmp/listagem"
awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' "$tmp/listagem" |
  sed 's|^\./|/|; s|/$||; /^$/d' > "$tmp/lista"
while IFS= read -r esperado; do
  case $esperado in ''|'#'*) continue ;; esac
  grep -qxF -- "$esperado" "$tmp/lista" || falha "the package lacks $esperado"
done < "$esperados"
# Nothing outside the program folder and the places of the system
# integration (their parent folders aside).
raizes=(/opt/arvent /usr/bin/arvent /usr/bin/arvent-cli /usr/share/applications/arvent.desktop
        /usr/share/metainfo /usr/share/icons/hicolor /usr/share/man/man1 /usr/share/doc/arvent
        /usr/share/lintian/overrides/arvent /usr/lib/x86_64-linux-gnu/libarvent.so.9
        /usr/lib/x86_64-linux-gnu/libarvent.so.9.0)
while IFS= read -r linha; do
  caminho=${linha%% -> *}
  permitido=0
  for r in "${raizes[@]}"; do
    case $caminho in "$r"|"$r"/*) permitido=1 ;; esac
    case $r/ in "$caminho"/*) permitido=1 ;; esac
  done
  [ "$permitido" = 1 ] || falha "unexpected path in the package: $caminho"
done < "$tmp/lista"
awk '$2 != "root/root" { print "FAIL: not owned by root: " $0; exit 1 }' "$tmp/listagem" >&2 || falhas=$((falhas + 1))

dpkg-deb -x "$deb" "$tmp/x" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }

# --- /opt/arvent is the portable install, stripped --------------------------
DESTDIR="$tmp/portatil" cmake --install "$build" --strip --prefix /opt/arvent > /dev/null ||
  falha "cmake --install --strip failed"
[ -z "$(ls -A "$tmp/portatil" | grep -vx opt)" ] || falha "the portable install writes outside its prefix"
diff -r "$tmp/portatil/opt/arvent" "$tmp/x/opt/arvent" > "$tmp/diferencas" ||
  { falha "/opt/arvent differs from the portable install:"; cat "$tmp/diferencas" >&2; }
# Hardened as release builds make them: PIE, relocations read-only and bound
# at start, the stack protector (which lintian does not look for) and
# fortified C library calls.
for programa in arvent arvent-cli arvent-cli-planilha arvent-cli-qt arvent-cli-grafico arvent-xls; do
  elf=$tmp/x/opt/arvent/$programa
  secoes=$(readelf -S --wide "$elf")
  if grep -qE '\.symtab|\.debug_' <<< "$secoes"; then falha "$programa is not stripped"; fi
  dinamica=$(readelf -d --wide "$elf")
  grep -qE 'FLAGS_1.*\<PIE\>' <<< "$dinamica" || falha "$programa is no PIE"
  grep -qE 'FLAGS.*\<BIND_NOW\>|FLAGS_1.*\<NOW\>' <<< "$dinamica" || falha "$programa is not linked -z now"
  grep -q GNU_RELRO <<< "$(readelf -l --wide "$elf")" || falha "$programa has no RELRO"
  simbolos=$(readelf --dyn-syms --wide "$elf")
  grep -q '__stack_chk_fail' <<< "$simbolos" || falha "$programa has no stack protector"
  grep -qE '__[a-z0-9_]+_chk\>' <<< "$simbolos" || falha "$programa calls no fortified function"
done

# --- libarvent: its SONAME, the shlibs entry and ldconfig trigger ---------
biblioteca=$tmp/x/usr/lib/x86_64-linux-gnu/libarvent.so.9.0
if [ -f "$biblioteca" ]; then
  grep -q 'SONAME.*\[libarvent\.so\.9\]' <<< "$(readelf -d "$biblioteca")" || falha "libarvent's SONAME is not libarvent.so.9"
  if grep -qE '\.symtab|\.debug_' <<< "$(readelf -S --wide "$biblioteca")"; then falha "libarvent is not stripped"; fi
  if grep -qE 'NEEDED.*Qt' <<< "$(readelf -d "$biblioteca")"; then falha "libarvent links Qt"; fi
fi
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$tmp" ./shlibs ./triggers 2>/dev/null ||
  falha "the package has no shlibs or triggers file"
grep -qxF 'libarvent 9 arvent (>= 9.0)' "$tmp/shlibs" 2>/dev/null || falha "shlibs lacks libarvent"
grep -qxF 'activate-noawait ldconfig' "$tmp/triggers" 2>/dev/null || falha "no ldconfig trigger"

# --- icons: each PNG at its folder's size ------------------------------------
for tamanho in 16 22 24 32 48 64 128 256; do
  png=$tmp/x/usr/share/icons/hicolor/${tamanho}x${tamanho}/apps/arvent.png
  [ -f "$png" ] || continue
  read -r l0 l1 l2 l3 a0 a1 a2 a3 < <(od -An -tu1 -j16 -N8 "$png")
  largura=$(( (l0 << 24) | (l1 << 16) | (l2 << 8) | l3 ))
  altura=$(( (a0 << 24) | (a1 << 16) | (a2 << 8) | a3 ))
  [ "$largura x $altura" = "$tamanho x $tamanho" ] || falha "${tamanho}x${tamanho} icon is $largura x $altura"
done

# --- Depends: computed from the binaries, plus the SQLite plugin ------------
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
nomes=$(tr ',|' '\n\n' <<< "$depends" | sed 's/^ *//; s/ .*//')
for pacote in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6xml6 libqt6sql6 \
              libqcustomplot2.1-qt6 libxlsxwriter4 libzip4 libfreexl1 libpugixml1v5 libsimpleini1 \
              libqt6sql6-sqlite; do
  grep -qxF -- "$pacote" <<< "$nomes" || falha "Depends lacks $pacote"
done
grep -qE 'libqt6widgets6 \(>= [0-9]' <<< "$depends" || falha "Depends carries no versions: not from dpkg-shlibdeps"
if grep -q -- '-dev$' <<< "$nomes"; then falha "Depends names a development package"; fi

# --- menu entry, metadata, man pages -----------------------------------------
entrada=$tmp/x/usr/share/applications/arvent.desktop
for chave in 'Exec=/usr/bin/arvent %f' 'TryExec=/usr/bin/arvent' 'Icon=arvent'; do
  grep -qxF "$chave" "$entrada" || falha "arvent.desktop lacks $chave"
done
for desktop in "$entrada" "$tmp/x/opt/arvent/arvent.desktop"; do
  saida=$(desktop-file-validate "$desktop" 2>&1); codigo=$?
  echo "desktop-file-validate ${desktop#"$tmp"/x}: exit $codigo${saida:+, }$saida"
  [ "$codigo" = 0 ] && [ -z "$saida" ] || falha "desktop-file-validate on ${desktop#"$tmp"/x}"
  # Claiming a type makes Arvent the default program of the user's files.
  if grep -q '^MimeType=' "$desktop"; then falha "${desktop#"$tmp"/x} claims MIME types"; fi
done
metainfo=$tmp/x/usr/share/metainfo/org.example.arvent.metainfo.xml
saida=$(appstreamcli validate --no-net "$metainfo" 2>&1); codigo=$?
echo "appstreamcli validate --no-net: exit $codigo: $saida"
if [ "$codigo" != 0 ] || grep -qE '^[EW]:' <<< "$saida"; then falha "appstreamcli validate"; fi
for pagina in arvent arvent-cli; do
  gz=$tmp/x/usr/share/man/man1/$pagina.1.gz
  [ -f "$gz" ] || continue
  grep -q '^\.SH NAME' <<< "$(zcat "$gz")" || falha "$pagina.1.gz is no man page"
done
# Made from the program's help: its commands and options are there.
for trecho in 'estado' 'psicrometro' '\\-\\-version' '\\-\\-vazao2' 'Examples of equilibrio'; do
  grep -q -- "$trecho" <<< "$(zcat "$tmp/x/usr/share/man/man1/arvent-cli.1.gz")" || falha "arvent-cli.1 lacks $trecho"
done
for trecho in '\\-\\-equilibrio' '\\-\\-version' 'FILE' 'arvent.ini'; do
  grep -q -- "$trecho" <<< "$(zcat "$tmp/x/usr/share/man/man1/arvent.1.gz")" || falha "arvent.1 lacks $trecho"
done

# --- lintian -----------------------------------------------------------------
saida=$(lintian -I "$deb" 2>/dev/null); codigo=$?
echo "lintian -I: exit $codigo${saida:+:
}$saida"
if [ "$codigo" != 0 ] || grep -q '^E:' <<< "$saida"; then falha "lintian reports errors"; fi
if grep -q ' hardening-' <<< "$saida"; then falha "lintian reports a hardening tag"; fi

[ "$falhas" = 0 ] || { echo "$falhas check(s) failed" >&2; exit 1; }
echo "package checked: $(wc -l < "$tmp/lista") entries"
