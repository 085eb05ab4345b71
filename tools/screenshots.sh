#!/bin/sh
# Photographs every hub panel and play mode in the game's eight languages:
#   tools/screenshots.sh [BUILD_DIR]     (default: build/debug; needs its `tessavor` target built)
# Pictures go to BUILD_DIR/../screenshots/<language>/ unless SHOTS is set; SCENES (absolute
# paths) plays only those scenarios instead of every one; LANGS (folder names, e.g. "en jp")
# photographs only those languages. Each scenario of
# tests/screenshots/ plays on a fresh store; the language is stored first by a scenario of its own,
# as a player's earlier choice would be. A scenario whose first line is "# window WxH" plays in a
# window of that size (full screen on such a display looks the same).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/debug}" && pwd) || exit 2
game="$build/tessavor"
[ -x "$game" ] || { echo "no $game: build the tessavor target first" >&2; exit 2; }
shots=${SHOTS:-$root/build/screenshots}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# language folder, --lang code, stored language number
for entry in "en en 0" "fr fr 2" "de de 4" "es es 5" "ru ru 7" "jp ja 9" "vi vi 20" "hi hi 21"; do
  set -- $entry
  case " ${LANGS:-$1} " in *" $1 "*) ;; *) continue ;; esac
  out="$shots/$1"
  mkdir -p "$out"
  for scn in ${SCENES:-"$root"/tests/screenshots/*.scn}; do
    name=$(basename "$scn" .scn)
    store="$work/$1-$name/store.sqlite"
    mkdir -p "$work/$1-$name"
    window=$(sed -n '1s/^# window \([0-9]*x[0-9]*\)$/--window \1/p' "$scn")
    printf 'store set lcase int %s\n' "$3" > "$work/lang.scn"
    for script in "$work/lang.scn" "$scn"; do
      if ! (cd "$out" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
            XDG_DATA_HOME="$work/$1-$name/data" "$game" --headless --seed 1 --lang "$2" \
            --clock 1767225600 --store "$store" $window --script "$script" > "$work/log" 2>&1); then
        echo "$1 $name: $(grep -v '^\[' "$work/log" | tail -1)" >&2
        status=1
      fi
    done
  done
  echo "$out: $(ls "$out" | wc -l) pictures"
done
exit $status
