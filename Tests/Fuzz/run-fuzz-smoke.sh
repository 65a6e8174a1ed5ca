#!/usr/bin/env bash
# Runs every libFuzzer target built in BUILD_DIR (default build-fuzz) for FUZZ_SECONDS seconds
# (default 20) each. The seeds in Tests/Fuzz/corpus/<name>/ and the folders seeds.txt names for the
# target are read, never written: new inputs go to BUILD_DIR/fuzz-corpus/<name>/, crashes to
# BUILD_DIR/fuzz-artifacts/, the full output to BUILD_DIR/fuzz-logs/<name>.log. Exits non-zero
# when any target failed.
set -euo pipefail

build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
testdata=${KV_TESTDATA_DIR:-$source_root/../shared/testdata}
build_root=$(cd "$build" && pwd)
mkdir -p "$build/fuzz-artifacts" "$build/fuzz-logs"

status=0
found=0
for bin in "$build"/Tests/Fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  found=1
  name=${bin##*/fuzz_}
  work="$build/fuzz-corpus/$name"
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$work"
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  while read -r target folder; do
    [ "$target" = "$name" ] || continue
    folder=${folder/\$SOURCE/$source_root}
    folder=${folder/\$TESTDATA/$testdata}
    folder=${folder/\$BUILD/$build_root}
    [ -d "$folder" ] && seeds+=("$folder")
  done < <(grep -v '^#' "$here/seeds.txt")
  echo "== $name: ${seconds} s"
  if "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/fuzz-artifacts/$name-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^Done" "$log" || tail -n 2 "$log"
  else
    echo "FAILED: $name; input in $build/fuzz-artifacts/, output in $log"
    tail -n 40 "$log"
    status=1
  fi
done
[ "$found" -eq 1 ] || { echo "no fuzz targets in $build/Tests/Fuzz"; exit 1; }
exit $status
