#!/usr/bin/env bash
# Makes the game's sounds as short mp3 files with sox.
#   gensounds.sh TABLE OUTDIR
# TABLE is sounds.txt (file | segment | segment ...); every file lands at OUTDIR/<file>.
# Each file is written to a temporary name first, so a failed run never leaves half a sound.
# Every sox call runs with -R (its fixed random seed): the noise effects and the dither then come
# out the same on every run, so a rebuild makes identical files.
set -euo pipefail

usage="usage: gensounds.sh TABLE OUTDIR (every TABLE line: file | sox effect chain | ...)"
if [ $# -eq 1 ] && [ "$1" = "--help" ]; then
  echo "$usage"
  exit 0
fi
if [ $# -ne 2 ]; then
  echo "$usage" >&2
  exit 2
fi
table=$1
out=$2
rate=22050

fail() { echo "gensounds: $*" >&2; exit 1; }

command -v sox >/dev/null || fail "sox is not installed (Debian: apt-get install sox libsox-fmt-mp3)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! sox -R -n -r $rate -c 1 "$tmp/probe.mp3" synth 0.05 sine 440 2>"$tmp/probe.err"; then
  fail "sox cannot write mp3 on this machine (Debian: apt-get install libsox-fmt-mp3): $(cat "$tmp/probe.err")"
fi

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

count=0
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in ''|'#'*) continue ;; esac
  IFS='|' read -r -a fields <<<"$line"
  file=$(trim "${fields[0]}")
  [[ "$file" =~ ^sound/[a-z0-9_]+\.mp3$ ]] || fail "bad sound file name '$file' in $table"
  [ ${#fields[@]} -ge 2 ] || fail "$file has no segments in $table"
  segments=()
  for ((i = 1; i < ${#fields[@]}; i++)); do
    segment="$tmp/segment$i.wav"
    # The chain is sox words from our own table; split on blanks on purpose.
    # shellcheck disable=SC2046
    sox -R -V1 -n -r $rate -c 1 "$segment" $(trim "${fields[$i]}") || fail "sox failed on $file, segment $i"
    segments+=("$segment")
  done
  mkdir -p "$out/$(dirname "$file")"
  sox -R "${segments[@]}" "$tmp/sound.mp3" gain -n -3 || fail "sox cannot write $file"
  mv "$tmp/sound.mp3" "$out/$file"
  rm -f "${segments[@]}"
  count=$((count + 1))
done <"$table"

echo "gensounds: $count sounds in $out"
