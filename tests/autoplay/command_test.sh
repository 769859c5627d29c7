#!/bin/bash
# command_test.sh AUTOPLAY CASE: the test player's own promises.
set -euo pipefail
program=$1
folder=$(mktemp -d)
trap 'rm -r "$folder"' EXIT
trap 'echo "line $LINENO failed: $BASH_COMMAND" >&2' ERR
set -E
cd "$folder"

autoplay() { "$program" --screen 320x200 --fps 20 "$@"; }

SameSeedGivesTheSameRun() {
  run() { autoplay --pack pirate --monkey 20 --log --shots "$1" "${@:2}" &>"$1.log"; }
  run first --seed 5
  run heard --seed 5 --wav heard.wav
  run other --seed 6
  diff first.log heard.log
  diff -r first heard
  if cmp -s first.log other.log; then false; fi
}

WritesPicturesSoundAndFigures() {
  autoplay --pack pirate --shots . --wav mix.wav --bench >report
  for scene in Intro MainMenu dress-up puzzles mini-game dance; do
    test "$(md5sum pirate-$scene-{start,middle,end}.png | cut -c-32 | sort -u | wc -l)" = 3
    grep -Eq "$scene( +[0-9.]+){6}$" report
  done
  # As long as the scenes together, and not silent.
  played=$(awk '/ moves /{for (i = 1; i <= NF; ++i) if ($i == "s") sum += $(i - 1)} END {print sum}' report)
  sox mix.wav -n stat 2>&1 | awk -v played="$played" '
    /^Length/ {off = $3 - played} /^RMS +amp/ {level = $3}
    END {exit !(off * off < 1 && level > 0.02)}'
}

# fails STATUS PATTERN OPTION...
fails() {
  local status=0
  autoplay "${@:3}" &>said || status=$?
  [[ $status == "$1" ]] && grep -Eq -- "$2" said || { cat said; false; }
}

FailsAndSaysWhy() {
  fails 2 'there is no pack wizard' --pack wizard
  fails 2 '--pack or --script is required'
  printf 'wait 1\n\nwait soon\n' >unreadable.txt
  fails 2 'unreadable.txt:3: wait soon: expected "wait SECONDS"' --script unreadable.txt
  printf 'wait for MainMenu\ntap Nothing\n' >unmet.txt
  fails 1 'in MainMenu at frame [0-9]+ with seed 1: unmet.txt:2: tap Nothing' --script unmet.txt
  fails 1 'in Intro at frame [0-9]+ with seed 9: stuck' --pack pirate --seed 9 --content-url file:///none
}

# A bundle like the built one, whose pirate puzzles are refused.
KeepsGoingPastARefusedPackAndTheNextStartsPlayOn() {
  local site
  site=$(dirname "$program")/../site/content
  cp -r "$site" honest
  cp -r "$site" refused
  local bundle=(refused/*/android/*/*.bundle)
  local puzzles
  puzzles=$(ziptool "${bundle[0]}" name_locate packs/pirate/puzzles.yaml 0 | sed 's/.* index //')
  ziptool "${bundle[0]}" replace_file_contents "$puzzles" \
    "$(printf 'extends: shared/pack/puzzles\nscale: nan\n')"
  fails 1 '^0 of 1 packs played whole; not whole: pirate$' --pack pirate --keep-going \
    --data-dir data --content-url "file://$PWD/refused/"
  grep -Eq '^pirate dress-up ' said
  grep -Eq '^pirate +not whole: dress-up has led to MainMenu$' said
  autoplay --pack mermaid --keep-going --offline --data-dir data >said
  grep -Eq '^mermaid +whole$' said
  autoplay --pack pirate --data-dir data --content-url "file://$PWD/honest/" >said
  grep -Eq '^pirate dance ' said
}

"$2"
