#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: the debug build and the ASan+UBSan build,
# headless (offscreen video, dummy audio). A warning in our code fails the build unless
# TESSAVOR_WARNINGS_AS_ERRORS=OFF is set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" -DTESSAVOR_WARNINGS_AS_ERRORS="${TESSAVOR_WARNINGS_AS_ERRORS:-ON}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
