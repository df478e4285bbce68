#!/usr/bin/env bash
# Builds one commit twice, from two clones in folders of different paths,
# and compares what comes out: the five programs, the database, the man
# pages and the Debian package. Exit 0 when all are byte-identical.
#   scripts/reproducivel.sh [COMMIT] [JOBS]     (HEAD, 6)
# SOURCE_DATE_EPOCH is left unset, so the date comes from the commit as in an
# ordinary build. The clones are kept in a temporary folder when they differ.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$raiz" rev-parse "${1:-HEAD}")
jobs=${2:-6}
tmp=$(mktemp -d)
iguais=0
trap '[ "$iguais" = 1 ] && rm -rf "$tmp"' EXIT

# Paths of different lengths: a fixed-width substitution would not do.
pastas=("$tmp/a" "$tmp/outra-copia/b")
for pasta in "${pastas[@]}"; do
  git clone -q --no-checkout "$raiz" "$pasta"
  git -C "$pasta" checkout -q "$commit"
  echo "building $commit in $pasta"
  env -u SOURCE_DATE_EPOCH cmake -S "$pasta" -B "$pasta/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF > "$pasta/configura.log"
  env -u SOURCE_DATE_EPOCH cmake --build "$pasta/build" -j"$jobs" > "$pasta/constroi.log"
  (cd "$pasta/build" && env -u SOURCE_DATE_EPOCH cpack -G DEB > "$pasta/cpack.log")
  sleep 1  # the second build starts in another second
done

a=${pastas[0]}/build
b=${pastas[1]}/build
diferentes=0
for f in arvent arvent-cli arvent-cli-planilha arvent-cli-qt arvent-cli-grafico arvent-xls data/arvent.sqlite \
         sistema/arvent.1.gz sistema/arvent-cli.1.gz arvent_9.0_amd64.deb; do
  if cmp -s "$a/$f" "$b/$f"; then
    echo "same       $(sha256sum < "$a/$f" | cut -c1-16)  $f"
  else
    echo "DIFFERENT  $f"
    diferentes=$((diferentes + 1))
  fi
done
if ! cmp -s "$a/arvent_9.0_amd64.deb" "$b/arvent_9.0_amd64.deb"; then
  # Which member differs: the listings (names, modes, times) and the files.
  diff <(dpkg-deb -c "$a/arvent_9.0_amd64.deb") <(dpkg-deb -c "$b/arvent_9.0_amd64.deb") | head -n 20 || true
  dpkg-deb -R "$a/arvent_9.0_amd64.deb" "$tmp/deb-a"
  dpkg-deb -R "$b/arvent_9.0_amd64.deb" "$tmp/deb-b"
  diff -rq --no-dereference "$tmp/deb-a" "$tmp/deb-b" || true
fi
if [ "$diferentes" = 0 ]; then
  iguais=1
  echo "reproducible: both builds of $commit are byte-identical"
else
  echo "NOT reproducible: $diferentes file(s) differ; the builds are in $tmp" >&2
  exit 1
fi
