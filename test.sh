#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   ./test.sh             build/ (the program folder ./run.sh uses)
#   ./test.sh --sanitize  build-sanitize/, with AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"
pasta=build
opcoes=()
if [ "${1:-}" = "--sanitize" ]; then
  pasta=build-sanitize
  opcoes=(-DARVENT_SANITIZE=ON)
fi
./scripts/install-deps.sh
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON "${opcoes[@]}" >/dev/null
cmake --build "$pasta" -j"$(nproc)"
cd "$pasta"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The command line and the window again under our users' comma-decimal
# locales: nothing they write may change with the locale.
for l in pt_BR.UTF-8 de_DE.UTF-8; do
  echo "== the command-line and window tests under LC_ALL=$l"
  LC_ALL=$l LANG=$l QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -L 'cli|janela'
done
