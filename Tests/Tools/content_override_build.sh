#!/bin/bash
# A real picture put among the checked-in files replaces the placeholder of the same name, with
# either generator: the build has one rule for each file of the resource tree (Ninja refuses two),
# the copy of the real file is one of them, and genart is told to keep what is there.
# usage: content_override_build.sh <source folder> <content folder>
set -u
source=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL ($generator): $*"; status=1; }

cp -r "$content" "$work/content"
printf 'real picture' > "$work/content/logo_cube.png"
printf 'real sheet list' > "$work/content/commonUI.plist"

generators=("Unix Makefiles")
command -v ninja >/dev/null && generators+=(Ninja)
for generator in "${generators[@]}"; do
  build="$work/build-${generator// /-}"
  if ! cmake -S "$source" -B "$build" -G "$generator" -DKV_CONTENT_DIR="$work/content" >"$work/configure.log" 2>&1; then
    fail "configure failed: $(tail -5 "$work/configure.log")"; continue
  fi
  if [ "$generator" = Ninja ]; then
    ninja -C "$build" -n content_files content_art >"$work/dry.log" 2>&1 || fail "ninja refuses the build: $(grep -m3 -i "multiple\|error" "$work/dry.log")"
    ninja -C "$build" -t commands content_files content_art >"$work/commands.log" 2>&1
  else
    # Make takes two rules for one file without a word, and runs them in either order.
    art_rules="$build/Tools/genart/CMakeFiles/content_art.dir/build.make"
    cat "$art_rules" "$build/Host/Desktop/CMakeFiles/content_files.dir/build.make" >"$work/commands.log"
    for f in logo_cube.png commonUI.plist; do
      ! grep -q "^Resources/iphone/$f:" "$art_rules" || fail "the placeholder art still makes $f"
    done
  fi
  grep -q -- "--keep $work/content" "$work/commands.log" || fail "genart is not told to keep the real files"
  for f in logo_cube.png commonUI.plist; do
    grep -q "copy_if_different $work/content/$f " "$work/commands.log" || fail "no copy of the real $f"
  done
done
[ $status -eq 0 ] && echo "ok: ${generators[*]}"
exit $status
