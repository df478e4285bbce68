#!/usr/bin/env bash
# Runs one libFuzzer target of fuzz/ for SECONDS seconds:
#   scripts/fuzz.sh NAME SECONDS [extra libFuzzer options]
# NAME is avaliador, idioma, leituras_texto, planilha, ini or clima (or fuzz_NAME).
# Builds in build-fuzz/ with clang, AddressSanitizer and UBSan, starts from
# the committed seeds of fuzz/corpus/NAME copied to build-fuzz/corpus/NAME
# (new inputs are kept there, never in the repository), and prints the
# number of executions. Findings are written to build-fuzz/findings/NAME/;
# with -fork=1 -ignore_crashes=1 a run goes on after a finding and keeps
# every one.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 NAME SECONDS [libFuzzer options]" >&2
  exit 2
fi
nome=${1#fuzz_}
segundos=$2
shift 2

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$raiz/build-fuzz
alvo=fuzz_$nome

case $nome in
  avaliador)      max_len=512 ;;
  idioma)         max_len=16384 ;;
  leituras_texto) max_len=16384 ;;  # several lines past the 256-character limit
  planilha)       max_len=65536 ;;
  ini)            max_len=4096 ;;
  clima)          max_len=16384 ;;
  *) echo "error: unknown fuzz target '$nome' (avaliador, idioma, leituras_texto, planilha, ini, clima)" >&2; exit 2 ;;
esac

# clang and its fuzzer runtime, from Debian, when missing.
faltam=()
for p in clang libclang-rt-14-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
  echo "Installing missing packages: ${faltam[*]}"
  como_root=(env DEBIAN_FRONTEND=noninteractive)
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "error: need root or sudo to install: ${faltam[*]}" >&2; exit 1; }
    como_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  fi
  "${como_root[@]}" apt-get update -qq
  "${como_root[@]}" apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi
"$raiz/scripts/install-deps.sh"

# Two runs started together must not build the same libraries at once.
mkdir -p "$build"
(
  flock 9
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$raiz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARVENT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
  fi
  cmake --build "$build" -j2 --target "$alvo"
) 9>"$build/.fuzz-build.lock"

corpus=$build/corpus/$nome
achados=$build/findings/$nome
mkdir -p "$corpus" "$achados"
cp -n "$raiz/fuzz/corpus/$nome/"* "$corpus/" 2>/dev/null || true

log=$build/fuzz-$nome.log
inicio=$(date +%s)
set +e
(cd "$achados" && LSAN_OPTIONS="suppressions=$raiz/fuzz/lsan.supp:print_suppressions=0" \
  "$build/$alvo" -max_total_time="$segundos" -timeout=5 -rss_limit_mb=2048 \
  -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$achados/" "$@" "$corpus") 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
set -e

execucoes=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
# -fork=N runs print their running total instead ("#1234: cov: ...").
[ -n "$execucoes" ] || execucoes=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -n 1)
echo "$alvo: ${execucoes:-?} executions in $(( $(date +%s) - inicio )) s, exit status $rc (log $log)"
exit "$rc"
