#!/bin/bash
# The real program in a real window: it reaches the menu, goes to the background and ends cleanly.
set -euo pipefail
# The first picture needs neither texts nor servers, so the libraries of those come in modules.
if readelf -d "$1" | grep -E "NEEDED.*(curl|pango|cairo)"; then exit 1; fi
folder=$(mktemp -d)
"$1" --screen 480x270 --data-dir "$folder" 2>"$folder/log" &
game=$!
trap 'kill -KILL $game 2>/dev/null || true; cat "$folder/log"; rm -rf "$folder"' EXIT

wait_for_line() {
  until grep -q "$1" "$folder/log"; do
    kill -0 $game
    sleep 0.1
  done
}

wait_for_line "musicVolume.Value"
# The content and the shelf come from files here: no request has gone to a server.
if grep -q libcurl "/proc/$game/maps"; then exit 1; fi
xdotool search --name "Lumo Pip" windowunmap
wait_for_line "phone: schedules a notification"
kill -TERM $game
wait $game
if grep -q "^error: " "$folder/log"; then exit 1; fi
