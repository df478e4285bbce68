#!/usr/bin/env bash
# Installs what is missing, builds in build/ and starts Arvent.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# A first configure leaves the tests and benchmarks out (./test.sh turns
# them on); either way only the two programs are built here.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build build -j"$(nproc)" --target arvent arvent-cli
if [ -x build/arvent ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it under a virtual one with 'xvfb-run -a ./run.sh'." >&2
    exit 1
  fi
  exec build/arvent "$@"
fi
echo "Arvent: thermodynamic properties of moist air. The desktop window is not built yet;"
echo "the command-line calculator is:"
exec build/arvent-cli --help
