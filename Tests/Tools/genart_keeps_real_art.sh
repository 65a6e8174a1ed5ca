#!/bin/bash
# A real picture of the same name wins over the placeholder: genart --keep FOLDER writes none of
# the files that FOLDER holds (the build copies them in), and everything else as usual.
# usage: genart_keeps_real_art.sh <genart> <font.ttf>
set -u
genart=$1 font=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
printf 'image logo.png 40x20\nimage other.png 8x8\nframe ui a.png 20x10\nanim boom 2 0.1\n' > "$work/list.txt"
mkdir -p "$work/real/anim"
printf 'real picture' > "$work/real/logo.png"
printf 'real sheet list' > "$work/real/ui.plist"
printf 'real pack' > "$work/real/anim/anim_inbattle.xml"
printf 'real skeleton' > "$work/real/anim/entity_anim.scml"

# Once with the real files already copied in, once before the copy: neither time are they written.
mkdir -p "$work/copied/anim"
cp "$work/real/logo.png" "$work/real/ui.plist" "$work/copied/"
cp "$work/real/anim/anim_inbattle.xml" "$work/real/anim/entity_anim.scml" "$work/copied/anim/"
for out in copied fresh; do
  if ! "$genart" "$work/list.txt" "$font" "$work/$out" --keep "$work/real" 2> "$work/err"; then
    echo "FAIL ($out): refused: $(cat "$work/err")"; status=1; continue
  fi
  for f in other.png ui.png inbattle.png inbattle.plist; do
    [ -s "$work/$out/$f" ] || { echo "FAIL ($out): no placeholder $f"; status=1; }
  done
done
for f in logo.png ui.plist anim/anim_inbattle.xml anim/entity_anim.scml; do
  cmp -s "$work/real/$f" "$work/copied/$f" || { echo "FAIL: the real $f was overwritten"; status=1; }
  [ ! -e "$work/fresh/$f" ] || { echo "FAIL: wrote a placeholder for the real $f"; status=1; }
done
# A folder to keep that does not exist is a mistake, not an empty folder.
if "$genart" "$work/list.txt" "$font" "$work/out" --keep "$work/no-such" 2> "$work/err"; then
  echo "FAIL: accepted a missing --keep folder"; status=1
fi
[ $status -eq 0 ] && echo "ok"
exit $status
