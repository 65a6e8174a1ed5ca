#!/usr/bin/env bash
# The sound generator on a machine whose sox cannot write mp3: it must fail with a clear message
# and leave no sound behind.
set -u
generator=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/sox" <<'SOX'
#!/bin/sh
echo "sox FAIL formats: no handler for file extension \`mp3'" >&2
exit 2
SOX
chmod +x "$work/bin/sox"

output=$(PATH="$work/bin:$PATH" bash "$generator" "$table" "$work/out" 2>&1)
status=$?
[ $status -ne 0 ] || { echo "generator succeeded without mp3 support"; exit 1; }
grep -q "sox cannot write mp3 on this machine" <<<"$output" || { echo "unclear message: $output"; exit 1; }
[ ! -e "$work/out" ] || { echo "generator left output behind"; exit 1; }
echo "ok: $output"
