#!/usr/bin/env bash
# The game in a web browser.
#   bash scripts/web.sh            builds the static site into build/web/ (libraries from Debian's
#                                  source packages on the first run, then from the cache)
#   bash scripts/web.sh serve [PORT]   serves build/web/ on 127.0.0.1 (default port 8080)
#   bash scripts/web.sh test       builds, then plays the scenarios and the browser tests in
#                                  headless Chromium
# TESSAVOR_HOST_BUILD names a host build folder whose asset tree to use (default: build/web-host,
# made here); TESSAVOR_WEB_CACHE moves the library cache (default ~/.cache/tessavor/web-libs).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
command=${1:-build}

site=$root/build/web

build() {
  # Debian's emscripten needs its own node modules found, and no fetch in node's try-runs.
  export NODE_PATH=/usr/share/nodejs
  # shellcheck source=scripts/web_libs.sh
  source scripts/web_libs.sh
  web_libs_prefix
  local host=${TESSAVOR_HOST_BUILD:-}
  if [[ -z $host ]]; then
    host=$root/build/web-host
    echo "== web: configuring the host build that draws the assets ($host)"
    cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSAVOR_BUILD_TESTS=OFF \
      -DTESSAVOR_BUILD_BENCH=OFF -DTESSAVOR_WEB_FONTS=ON >/dev/null
  fi
  echo "== web: drawing the asset tree"
  local targets=(tessavor_assets tessavor_web_icons)
  # The fonts cut to the game's texts, where the host build makes them.
  if grep -q '^TESSAVOR_WEB_FONTS:BOOL=ON' "$host/CMakeCache.txt"; then
    targets+=(tessavor_web_fonts)
  fi
  cmake --build "$host" --target "${targets[@]}" -j "$(nproc)"
  export TESSAVOR_WEB_PREFIX=$WEB_LIBS_PREFIX TESSAVOR_HOST_ASSETS=$host/assets
  echo "== web: building the game for the browser"
  # Libraries found in another prefix than last time are looked for afresh.
  local fresh=() stamp=$root/build/web-build/libraries-prefix.txt
  [[ -f $stamp && $(cat "$stamp") == "$WEB_LIBS_PREFIX" ]] || fresh=(--fresh)
  cmake --preset web "${fresh[@]}" -DTESSAVOR_HOST_ASSET_DIR="$TESSAVOR_HOST_ASSETS" \
    -DTESSAVOR_WEB_ICON_DIR="$host/web-icons" -DTESSAVOR_WEB_FONT_DIR="$host/web-fonts/fonts" \
    -DTESSAVOR_WARNINGS_AS_ERRORS="${TESSAVOR_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
  echo "$WEB_LIBS_PREFIX" >"$stamp"
  cmake --build --preset web -j "$(nproc)"
  node tools/web/site.mjs --report "$site"
}

case $command in
  build) build ;;
  serve)
    [[ -f $site/index.html ]] || build
    exec node tools/web/serve.mjs --root "$site" --port "${2:-8080}" ;;
  test)
    build
    node --test tests/web/ ;;
  *) echo "usage: bash scripts/web.sh [build | serve [PORT] | test]" >&2; exit 2 ;;
esac
