#!/usr/bin/env bash
# The long monkey run: the ASan+UBSan build played by seeded random input for MINUTES simulated
# minutes per run, from each prepared save (a new player, a rich one, one with 5,000 katanas, a
# garbled one), SEEDS seeds each (the seed also picks one of the eight languages), JOBS runs at
# a time. Every run's log (one line per input, then a summary) and its screenshot at a failure
# go to build/asan/monkey/<save>-<seed>/. Then the fuzzer, under the same sanitizers: for each
# seed, MINUTES x 500 mutated copies of each kind of hostile file the game reads (scenario files,
# language files, saves), its output in build/asan/monkey/fuzz-<seed>/. Exits 1 when any run
# failed, crashed or tripped a sanitizer; a failing seed replays exactly with the line the script
# prints.
#
#   bash scripts/monkey.sh [MINUTES] [SEEDS] [JOBS]      (defaults 20, 5, 4)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-20}
seeds=${2:-5}
jobs=${3:-4}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake --preset asan >/dev/null
cmake --build --preset asan -j 8 --target tessavor_monkey tessavor_fuzz
game=$PWD/build/asan/tessavor_monkey
out=$PWD/build/asan/monkey
rm -rf "$out"
mkdir -p "$out"

# The seed picks the language (its number in the game's list): every script and font gets played.
langs=(0 9 21 7 20 4 5 2)

one() {  # save seed
  local dir=$out/$1-$2 code=0 lang=${langs[$(( $2 % 8 ))]}
  mkdir -p "$dir"
  local every=--every-scene
  [ "$1" = fresh ] && every=  # a new player has only the forest and the forge open
  "$game" --store "$dir/store.sqlite" --save "$1" --seed "$2" --minutes "$minutes" --language "$lang" $every \
    >"$dir/log.txt" 2>&1 || code=$?
  if [ "$code" = 0 ] && ! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$dir/log.txt"; then
    echo "pass  $1 seed $2: $(grep -m1 '^monkey: [0-9]' "$dir/log.txt")"
  else
    echo "FAIL  $1 seed $2 (exit $code): $dir/log.txt"
    echo "      replay: $game --store /tmp/m/store.sqlite --save $1 --seed $2 --minutes $minutes --language $lang $every"
  fi
}

started=$(date +%s)
for seed in $(seq 1 "$seeds"); do
  for save in fresh rich huge garbled; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    one "$save" "$seed" &
  done
done
wait
echo "== $((4 * seeds)) runs of $minutes simulated minutes in $(( $(date +%s) - started )) s"

fuzz_one() {  # seed
  local dir=$out/fuzz-$1 code=0
  mkdir -p "$dir"
  "$PWD/build/asan/tessavor_fuzz" --work "$dir/work" --seed "$1" --cases $(( minutes * 500 )) \
    >"$dir/log.txt" 2>&1 || code=$?
  if [ "$code" = 0 ] && ! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$dir/log.txt"; then
    echo "pass  fuzz seed $1: $(grep -m1 'passed' "$dir/log.txt")"
  else
    echo "FAIL  fuzz seed $1 (exit $code): $dir/log.txt"
    sed 's/^/      /' "$dir/work/case.txt" 2>/dev/null || true
  fi
}
started=$(date +%s)
for seed in $(seq 1 "$seeds"); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzz_one "$seed" &
done
wait
echo "== $seeds fuzz runs in $(( $(date +%s) - started )) s"

if grep -l -e 'monkey: FAIL' -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$out"/*/log.txt >/dev/null 2>&1 ||
   [ "$(grep -l '^monkey: passed' "$out"/*/log.txt | wc -l)" != "$((4 * seeds))" ] ||
   [ "$(grep -l '^tessavor_fuzz: passed' "$out"/fuzz-*/log.txt | wc -l)" != "$seeds" ]; then
  echo "== some runs failed: see above"
  exit 1
fi
echo "== every run passed"
