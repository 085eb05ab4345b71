#!/usr/bin/env bash
# The player bot: a new player's first HOURS (default 3) simulated hours of play, through the real
# game, headless, in daily sessions of 30 minutes. Writes under build/bot/: economy.png (the plot),
# summary.txt (milestones, income by stage and activity, the soak's figures; also printed),
# economy.csv (the curves), rounds/ (each round's scenario, CSV and output) and save/.
#   bash scripts/bot.sh [HOURS] [SEED]
# Exit 0 when every round played to its end, 1 when one did not (the summary names it).
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-3}
seed=${2:-1}
if ! [[ $hours =~ ^[0-9]+(\.[0-9]+)?$ ]] || [[ $hours =~ ^0+(\.0*)?$ ]]; then
  echo "usage: bash scripts/bot.sh [HOURS] [SEED]   (HOURS a positive number, default 3)" >&2
  exit 2
fi
if ! [[ $seed =~ ^[0-9]+$ ]]; then
  echo "bot.sh: SEED is a whole number" >&2
  exit 2
fi
bash scripts/setup.sh
jobs=$(nproc)
((jobs > 8)) && jobs=8
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target tessavor tessavor_bot
out=build/bot
status=0
build/release/tessavor_bot --game build/release/tessavor --out "$out" --hours "$hours" --seed "$seed" ||
  status=$?
((status <= 1)) || exit "$status"
# A dashed line where each day's session begins.
days=$(awk -F, 'NR > 1 && $2 != day { if (NR > 2) printf "%s ", $1; day = $2 }' "$out/economy.csv")
gnuplot -e "csv='$out/economy.csv'; png='$out/economy.png'; days='$days'" \
  -e "title='Tessavor bot: $hours simulated hours of play, seed $seed'" tools/bot/plot.gp
echo "plot: $out/economy.png"
exit "$status"
