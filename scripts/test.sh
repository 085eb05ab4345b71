#!/usr/bin/env bash
# Sets everything up, then builds and runs every test: the debug build, the browser build (played
# in headless Chromium) and the ASan+UBSan build, headless (offscreen video, dummy audio). A
# warning in our code fails the build unless TESSAVOR_WARNINGS_AS_ERRORS=OFF is set.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The code is laid out by .clang-format: a file that differs fails at once (scripts/format.sh FILE
# lays it out).
echo "== layout"
bash scripts/format.sh --check
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
suite() {
  local preset=$1
  echo "== $preset build"
  cmake --preset "$preset" -DTESSAVOR_WARNINGS_AS_ERRORS="${TESSAVOR_WARNINGS_AS_ERRORS:-ON}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
}
suite debug
# The browser build from the debug build's asset tree, its scenarios and random draws checked
# against the debug build's game.
echo "== web build and browser tests"
TESSAVOR_HOST_BUILD=$PWD/build/debug TESSAVOR_DESKTOP_GAME=$PWD/build/debug/tessavor \
  TESSAVOR_WARNINGS_AS_ERRORS="${TESSAVOR_WARNINGS_AS_ERRORS:-ON}" bash scripts/web.sh test
suite asan
