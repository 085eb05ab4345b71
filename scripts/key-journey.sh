#!/usr/bin/env bash
# Plays a new player's first minutes in a real window on a virtual X server, by key presses
# alone, and photographs the screen on the way: the first help and the login reward by Enter,
# the forest's door by the arrows, the materials picked as the ring goes to them, home by
# Escape, the settings' music volume by Left, full screen on and off, and quit. Checks that the
# game ended by itself with status 0, kept the window's state and the volume, and picked
# materials. Needs xvfb, xdotool and imagemagick (apt-get install xvfb xdotool imagemagick);
# not part of the test suite.
#
#   bash scripts/key-journey.sh [GAME] [OUT]     # defaults build/debug/tessavor, a new temp folder
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/debug/tessavor}")
out=${2:-$(mktemp -d)}
mkdir -p "$out"
out=$(realpath "$out")

if [[ "${KEY_JOURNEY_INSIDE:-}" != 1 ]]; then
  KEY_JOURNEY_INSIDE=1 xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$game" "$out"
  exit $?
fi

export XDG_DATA_HOME="$out/data" XDG_CONFIG_HOME="$out/config" SDL_AUDIODRIVER=dummy
"$game" --window 960x640 >"$out/game.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
sleep 4
shot() { import -window root "$out/$1.png"; }
keys() { xdotool key --delay 150 "$@"; sleep 0.4; }

keys Down; keys Return; sleep 0.8   # the first press shows the ring; Enter closes the help
keys Return; sleep 1                # the login reward
shot 01-hub
keys Up Up Up Left Left Left Left Left Left Down   # the top-left corner, then the forest
shot 02-forest-door
keys Return; sleep 1.5
keys Return; sleep 2                # the forest's help
for i in 1 2 3 4 5 6; do sleep 1.2; shot "03-forest-$i"; keys Return; done
keys Escape; sleep 1.8
shot 04-home
keys Tab Tab Tab; keys Return; sleep 0.6   # the settings, fourth of the top row
shot 05-settings
keys Down Right Down                # the flag, the music icon, the music's bar
keys Left Left Left
shot 06-volume
keys Down Down Down                 # the sound's bar, the help icon, full screen
keys Return; sleep 1.5
shot 07-fullscreen
keys Return; sleep 1.5
shot 08-windowed
keys Right
shot 09-quit
keys Return

status=0
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
  echo "key-journey: the game did not end after quit" >&2
  exit 1
fi
wait "$pid" || status=$?
trap - EXIT
value() { sqlite3 "$out/data/tessavor/store.sqlite" "select value from kv where key = '$1'"; }
echo "key-journey: exit $status, music volume $(value kMusicVolume) %, pine $(value pine), pictures in $out"
[[ $status == 0 && "$(value kMusicVolume)" == 70 && -s "$out/config/tessavor/window.ini" ]] &&
  (("$(value pine)" >= 1))
