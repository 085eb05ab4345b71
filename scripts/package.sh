#!/usr/bin/env bash
# Sets everything up, builds the release build and makes the Debian package
# (build/release/tessavor_<version>_<arch>.deb) and the software-centre screenshots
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
ls -l build/release/tessavor_*.deb
