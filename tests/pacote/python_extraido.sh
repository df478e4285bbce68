#!/usr/bin/env bash
# The python3-arvent package: its files, its Depends, what lintian says of
# it, and the module imported from the unpacked package (with the library of
# the unpacked arvent package), not from the build tree.
#   python_extraido.sh PYTHON3-ARVENT.deb ARVENT.deb PYTHON
set -uo pipefail
deb=$1
deb_arvent=$2
python=$3
falhas=0
falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ -f "$deb" ] || { echo "FAIL: no package at $deb" >&2; exit 1; }

pasta=/usr/lib/python3/dist-packages/arvent
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||; /^$/d' > "$tmp/lista"
for esperado in $pasta/__init__.py $pasta/_pasta.py /usr/share/doc/python3-arvent/copyright \
                /usr/share/doc/python3-arvent/changelog.gz; do
  grep -qxF -- "$esperado" "$tmp/lista" || falha "the package lacks $esperado"
done
grep -qE "^$pasta/_arvent\.cpython-[0-9]+-[a-z0-9_]+-linux-gnu\.so$" "$tmp/lista" || falha "the package lacks the compiled module"
while IFS= read -r caminho; do
  case $caminho in
    $pasta|$pasta/*|/usr/share/doc/python3-arvent|/usr/share/doc/python3-arvent/*) ;;
    /usr|/usr/lib|/usr/lib/python3|/usr/lib/python3/dist-packages|/usr/share|/usr/share/doc) ;;
    *) falha "unexpected path in the package: $caminho" ;;
  esac
done < "$tmp/lista"
depende=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depende"
for d in "arvent (= " python3-numpy "python3 (>= " "python3 (<< " libc6; do
  grep -qF -- "$d" <<< "$depende" || falha "Depends lacks $d"
done

saida=$(lintian -I "$deb" 2>&1); codigo=$?
echo "lintian -I: exit $codigo${saida:+:
$saida}"
if [ "$codigo" != 0 ] || grep -qE '^[EW]:' <<< "$saida"; then falha "lintian reports errors or warnings"; fi

dpkg-deb -x "$deb" "$tmp/x" && dpkg-deb -x "$deb_arvent" "$tmp/x" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }
modulo=$(ls "$tmp/x$pasta"/_arvent.*.so)
if grep -qE 'R(UN)?PATH' <<< "$(readelf -d --wide "$modulo")"; then falha "the packaged module keeps a run path"; fi
biblioteca=$(dirname "$(ls "$tmp"/x/usr/lib/*/libarvent.so.* | head -n 1)")
resultado=$(env -u PYTHONHOME PYTHONPATH="$tmp/x/usr/lib/python3/dist-packages" LD_LIBRARY_PATH="$biblioteca" \
  PYTHONDONTWRITEBYTECODE=1 "$python" - "$tmp/x" <<'PY'
import sys, numpy, arvent
raiz = sys.argv[1]
assert arvent.__file__.startswith(raiz), arvent.__file__
assert arvent._arvent.__file__.startswith(raiz), arvent._arvent.__file__
with open("/proc/self/maps") as f:
    libs = {l.split()[-1] for l in f if "libarvent.so" in l}
assert libs and all(l.startswith(raiz) for l in libs), libs
print(arvent.estado(tbs=numpy.array([25.0]), ur=50)["TBU"])
print(arvent.produto("Milho", banco=raiz + "/opt/arvent/data/arvent.sqlite")["equacao"])
PY
)
codigo=$?
echo "$resultado"
[ "$codigo" = 0 ] || falha "the unpacked module does not run"
[ "$resultado" = "[17.9]
Chung-Pfost modificada" ] || falha "the unpacked module answers otherwise"
[ "$falhas" = 0 ] || { echo "$falhas failure(s)" >&2; exit 1; }
echo "python3-arvent: ok"
