#!/bin/bash
# genart refuses every bad line of its list with the line's number and writes nothing.
# usage: genart_bad_lines.sh <genart> <font.ttf>
set -u
genart=$1 font=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
while IFS= read -r line; do
  printf '# comment\n%s\n' "$line" > "$work/list.txt"
  rm -rf "$work/out"
  if "$genart" "$work/list.txt" "$font" "$work/out" 2> "$work/err"; then
    echo "FAIL: accepted: $line"; status=1; continue
  fi
  if ! grep -q "list.txt:2:" "$work/err"; then
    echo "FAIL: no line number for: $line ($(cat "$work/err"))"; status=1
  fi
  if [ -e "$work/out" ]; then
    echo "FAIL: wrote output for: $line"; status=1
  fi
done <<'LINES'
frame commonUI ../escape.png 10x10
frame commonUI /abs.png 10x10
frame ../up name.png 10x10
frame commonUI noextension 10x10
frame commonUI a.png 0x10
frame commonUI a.png 10x2000
frame commonUI a.png 10by10
frame commonUI a.png 10x10x
image b.png -4x4
anim boom 0 0.1
anim boom 40 0.1
anim boom 4 0
anim boom 4 nan
anim ../boom 4 0.1
sprite commonUI a.png 10x10
image /abs.png 8x8
image sea//b.png 8x8
image sea/../b.png 8x8
image sea/ 8x8
frame sea/ui a.png 10x10
frame commonUI sea/a.png 10x10
tiles t.png 32x32
tiles t 32x32 a
tiles ../t.png 32x32 a
tiles t.png 32x0 a
tiles t.png 512x32 a b c
LINES
# A good list still works, so the refusals above are the lines' fault.
printf 'frame s a.png 20x10\nanim boom 2 0.1\nimage i.png 8x8 I\nimage sea/w.png 16x16\ntiles map/t.png 8x4 a b c\n' > "$work/list.txt"
if ! "$genart" "$work/list.txt" "$font" "$work/out"; then echo "FAIL: a good list was refused"; status=1; fi
for f in s.png s.plist inbattle.png inbattle.plist i.png sea/w.png map/t.png anim/anim_inbattle.xml; do
  [ -s "$work/out/$f" ] || { echo "FAIL: missing $f"; status=1; }
done
# A tile strip is one row of its tiles.
file "$work/out/map/t.png" | grep -q "24 x 4" || { echo "FAIL: the strip is not 3 tiles of 8 x 4: $(file "$work/out/map/t.png")"; status=1; }
grep -q "<spriteFrame>boom_02.png</spriteFrame>" "$work/out/anim/anim_inbattle.xml" || { echo "FAIL: pack lacks boom_02"; status=1; }
exit $status
