#!/usr/bin/env bash
# Sets everything up, builds the release build and runs every benchmark (headless). Each one
# measures against a floor in the same run and prints its ratios, with their min, median and max
# over the runs when repeated (for example: bash scripts/bench.sh --benchmark_repetitions=5);
# results also go to build/release/bench-results/*.json.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
out=build/release/bench-results
mkdir -p "$out"
for b in frame_bench store_bench physics_bench hub_bench transition_bench focus_bench; do
  echo "== $b"
  (cd build/release && "./$b" --benchmark_out="bench-results/$b.json" --benchmark_out_format=json "$@")
done
