#!/usr/bin/env bash
# The sound generator run twice on the whole table: every file must come out byte for byte the
# same, so a rebuild never changes the packaged sounds (the noise effects draw random numbers).
set -u
generator=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for run in first second; do
  bash "$generator" "$table" "$work/$run" >/dev/null || { echo "the generator failed on the $run run"; exit 1; }
done
count=$(find "$work/first" -type f | wc -l)
[ "$count" -gt 0 ] || { echo "no sounds were made"; exit 1; }
differing=$(diff -rq "$work/first" "$work/second") || { echo "sounds differ between two runs:"; echo "$differing"; exit 1; }
echo "ok: $count sounds, identical on both runs"
