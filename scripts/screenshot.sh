#!/bin/sh
# Takes docs/screenshot.png: the editor under Xvfb and openbox, with a few
# glyphs painted through real input.
set -eu
binary=${1:-build/glimmerdot}
out=${2:-docs/screenshot.png}

tmp=$(mktemp -d)
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 800x500x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $wm $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
while [ ! -s "$tmp/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$tmp/display")"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 0.3
HOME=$tmp XDG_DATA_HOME=$tmp "$binary" >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Glimmerdot$' | head -1)
sleep 0.3

# Paint "Hi" into glyph (2, 1) by dragging through canvas pixels.
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
WIDTH=$(xwininfo -id "$window" | awk '/Width/ {print $2}')
HEIGHT=$(xwininfo -id "$window" | awk '/Height/ {print $2}')
toolbar=$(( HEIGHT - 280 ))
paint() { # glyph column, row, then pixel column and row pairs
  gx=$1; gy=$2; shift 2
  while [ $# -ge 2 ]; do
    px=$(( X + 2 + 4 + 33 * gx + 4 * $1 + 2 )); py=$(( Y + toolbar + 2 + 4 + 33 * gy + 4 * $2 + 2 ))
    xdotool mousemove "$px" "$py" click 1
    shift 2
  done
}
for r in 1 2 3 4 5 6; do paint 2 1 1 "$r"; paint 2 1 4 "$r"; done
paint 2 1 2 3 3 3
for r in 1 3 4 5 6; do paint 3 1 2 "$r"; done
xdotool mousemove "$(( X + 80 ))" "$(( Y + toolbar + 45 ))"
sleep 0.3
import -window root -crop "$(( WIDTH + 40 ))x$(( HEIGHT + 61 ))+$(( X - 20 ))+$(( Y - 41 ))" "$out"
echo "wrote $out"
