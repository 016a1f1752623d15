#!/usr/bin/env bash
# Plays Tarvik in a real X window the way a person would, with the mouse driven by xdotool, while
# the run is recorded. Run it inside xvfb-run. Usage: DriveWindow.sh TARVIK SECONDS DATA_DIR REPLAY_FILE
set -euo pipefail
tarvik=$1 seconds=$2 data=$3 replay=$4

"$tarvik" --seconds "$seconds" --data-dir "$data" --record "$replay" &
game=$!
window=$(xdotool search --sync --onlyvisible --name '^Tarvik$' | head -n 1)
xdotool mousemove --window "$window" 270 480
sleep 2.5
# Tap to play, then launch in bursts: short taps and longer holds, moving the finger a little.
xdotool click 1
end=$((SECONDS + seconds - 4))
i=0
while ((SECONDS < end)) && kill -0 "$game" 2>/dev/null; do
    xdotool mousemove --window "$window" $((250 + i % 40)) $((460 + i % 30))
    if ((i % 3 == 0)); then
        xdotool mousedown 1; sleep 0.4; xdotool mouseup 1
    else
        xdotool click 1
    fi
    sleep 0.7
    i=$((i + 1))
done
wait "$game"
