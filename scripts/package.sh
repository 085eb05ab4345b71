#!/usr/bin/env bash
# Sets everything up, builds the release build and makes the Debian package
# (build/release/tessavor_<version>-<revision>_<arch>.deb), checks it with lintian as Debian
# checks its own packages, and takes the software-centre screenshots
# (build/release/packaging/screenshots/*.png, to publish where the metainfo points).
# Install the package with: sudo apt-get install ./build/release/tessavor_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
cmake --build --preset release --target tessavor_screenshots
cmake --build --preset release --target package
deb=$(ls -t build/release/tessavor_*.deb | head -1)
echo "== lintian --pedantic --display-info $deb"
lintian --pedantic --display-info --fail-on error,warning,pedantic "$deb"
ls -l "$deb"
