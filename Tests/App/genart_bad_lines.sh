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
anim boom 4 0.1 spiral 16x64
anim boom 4 0.1 beam
anim boom 4 0.1 beam 16x0
anim boom 4 0.1 craft 10x40 extra
craft inbattle ../a.png 16x48
shell inbattle a.png 0x48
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
glyphs f.png 15x19
glyphs f.png 15x19 01 23
hull ships ../a.png 48x128
paint ships a 48x128
part ships frigate hull.png 40x100 0 0
part ships frigate hull.png 40x100 0 0 400
part ships frigate hull.png 40x100 0 5000 5
part ships frigate hull.png 40x100 0 0 nan
part ships frigate hull.png 40x100 0 0 5 extra
part ships ../frigate hull.png 40x100 0 0 5
part ships frigate hull 40x100 0 0 5
LINES
# A good list still works, so the refusals above are the lines' fault.
printf 'frame s a.png 20x10\nanim boom 2 0.1\nimage i.png 8x8 I\nimage sea/w.png 16x16\ntiles map/t.png 8x4 a b c\n' > "$work/list.txt"
printf 'hull ships boat.png 20x50\npaint ships boat_p.png 20x50\nglyphs digits.png 6x8 0123\n' >> "$work/list.txt"
printf 'part ships boat boat_hull.png 18x48 0 0 3\npart ships boat boat_gun.png 6x6 0 10 -30\n' >> "$work/list.txt"
printf 'craft s dart.png 8x24\nshell s round.png 4x12\nanim ray 2 0.1 beam 8x32\n' >> "$work/list.txt"
if ! "$genart" "$work/list.txt" "$font" "$work/out"; then echo "FAIL: a good list was refused"; status=1; fi
for f in s.png s.plist inbattle.png inbattle.plist i.png sea/w.png map/t.png anim/anim_inbattle.xml ships.png ships.plist digits.png anim/entity_anim.scml; do
  [ -s "$work/out/$f" ] || { echo "FAIL: missing $f"; status=1; }
done
# An animation drawn in another shape keeps the size its line gives.
grep -A2 "<key>ray_02.png</key>" "$work/out/inbattle.plist" | grep -q ",{8,32}}" || { echo "FAIL: the beam frames are not 8 x 32"; status=1; }
for f in dart.png round.png; do
  grep -q "<key>$f</key>" "$work/out/s.plist" || { echo "FAIL: s.plist lacks $f"; status=1; }
done
# A tile strip is one row of its tiles.
file "$work/out/map/t.png" | grep -q "24 x 4" || { echo "FAIL: the strip is not 3 tiles of 8 x 4: $(file "$work/out/map/t.png")"; status=1; }
file "$work/out/digits.png" | grep -q "24 x 8" || { echo "FAIL: the font is not 4 glyphs of 6 x 8: $(file "$work/out/digits.png")"; status=1; }
# The parts are frames of their sheet and the files of the entity's folder.
for f in boat.png boat_p.png boat_hull.png boat_gun.png; do
  grep -q "<key>$f</key>" "$work/out/ships.plist" || { echo "FAIL: ships.plist lacks $f"; status=1; }
done
for f in ships/boat_hull.png ships/boat_gun.png; do
  grep -q "name=\"$f\"" "$work/out/anim/entity_anim.scml" || { echo "FAIL: the entity file lacks $f"; status=1; }
done
grep -q '<entity id="0" name="boat">' "$work/out/anim/entity_anim.scml" || { echo "FAIL: no entity boat"; status=1; }
grep -q "<spriteFrame>boom_02.png</spriteFrame>" "$work/out/anim/anim_inbattle.xml" || { echo "FAIL: pack lacks boom_02"; status=1; }
exit $status
