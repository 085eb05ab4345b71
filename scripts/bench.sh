#!/usr/bin/env bash
# Sets everything up, builds the release build and runs every benchmark. Each one measures
# against a floor in the same run and prints its ratios, with their min, median and max over the
# runs when repeated (for example: bash scripts/bench.sh --benchmark_repetitions=5); the options
# go to every Google Benchmark program. Results also go to build/release/bench-results/*.json.
# The drawing benchmarks run headless (SDL's offscreen driver); the CPU benchmark runs the game
# and a minimal SDL loop in real windows on an X server of its own (xvfb-run, 1920 x 1080: Mesa's
# software OpenGL), clicking through the game with xdotool; then the battle soak (30 simulated
# minutes, its own pass or fail).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
out=build/release/bench-results
mkdir -p "$out"
status=0
for b in frame_bench store_bench physics_bench hub_bench transition_bench focus_bench battle_bench; do
  echo "== $b"
  (cd build/release && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
     "./$b" --benchmark_out="bench-results/$b.json" --benchmark_out_format=json "$@") || status=1
done
echo "== cpu_bench"
(cd build/release && SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" \
   ./cpu_bench --benchmark_out="bench-results/cpu_bench.json" --benchmark_out_format=json "$@") || status=1
echo "== battle_soak"
(cd build/release && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ./battle_soak) || status=1
exit $status
