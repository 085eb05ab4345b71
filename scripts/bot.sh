#!/usr/bin/env bash
# The player bot: a new player's play through the real game, headless, in daily sessions of 30
# minutes, for a number of simulated hours (default 3) or of days (a session each). Writes under
# build/bot/: economy.png (the plot), summary.txt (milestones, income by stage, activity and
# week, the last week, the soak's figures; also printed), economy.csv (the curves), rounds/
# (each round's scenario, CSV and output) and save/.
#   bash scripts/bot.sh [HOURS | DAYSd | --hours HOURS | --days DAYS] [SEED]
#   bash scripts/bot.sh 60d          # sixty days of 30 minutes (a long run: about ten minutes)
# Exit 0 when every round played to its end, 1 when one did not (the summary names it).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: bash scripts/bot.sh [HOURS | DAYSd | --hours HOURS | --days DAYS] [SEED]" >&2
  echo "  HOURS a positive number (default 3), DAYS a whole number of daily sessions" >&2
  exit 2
}
case ${1:-} in
  --hours | --days)
    (($# >= 2)) || usage
    flag=$1 value=$2
    shift 2
    ;;
  "") flag=--hours value=3 ;;
  *d) flag=--days value=${1%d} && shift ;;
  *h) flag=--hours value=${1%h} && shift ;;
  *) flag=--hours value=$1 && shift ;;
esac
if [[ $flag == --days ]]; then
  [[ $value =~ ^[0-9]+$ ]] && ((10#$value > 0)) || usage
  value=$((10#$value))
  what="$value days of 30 minutes"
else
  if ! [[ $value =~ ^[0-9]+(\.[0-9]+)?$ ]] || [[ $value =~ ^0+(\.0*)?$ ]]; then usage; fi
  what="$value simulated hours of play"
fi
length=("$flag" "$value")
seed=${1:-1}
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
build/release/tessavor_bot --game build/release/tessavor --out "$out" "${length[@]}" --seed "$seed" ||
  status=$?
((status <= 1)) || exit "$status"
# A dashed line where each day's session begins; in a run of more than three weeks, each week's.
days=$(awk -F, 'NR > 1 { last = $2 } END { print last }' "$out/economy.csv")
every=1
((days > 21)) && every=7
days=$(awk -F, -v every="$every" 'NR > 1 && $2 != day { if (NR > 2 && ($2 - 1) % every == 0) printf "%s ", $1; day = $2 }' \
  "$out/economy.csv")
gnuplot -e "csv='$out/economy.csv'; png='$out/economy.png'; days='$days'" \
  -e "title='Tessavor bot: $what, seed $seed'" tools/bot/plot.gp
echo "plot: $out/economy.png"
exit "$status"
