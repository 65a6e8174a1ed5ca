#!/bin/bash
# `make play` on a machine with only the play packages: the tree configures without GoogleTest,
# Google Benchmark and OpenSSL (the test packages), and its `game` target is there to build.
# usage: play_build_without_test_packages.sh <source folder>
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
if ! cmake -S "$source" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON >"$work/configure.log" 2>&1; then
  echo "FAIL: the tree does not configure without the test packages:"; tail -8 "$work/configure.log"; exit 1
fi
grep -q "the tests and benchmarks are not built" "$work/configure.log" || { echo "FAIL: no word that the tests are left out"; status=1; }
make -C "$work/build" help >"$work/targets.log" 2>&1
for target in game korvane content_art content_data content_sounds content_files kvdata genart; do
  grep -q "^\.\.\. $target\$" "$work/targets.log" || { echo "FAIL: no target $target"; status=1; }
done
for target in test_shell bench_frame kv_test_main; do
  ! grep -q "^\.\.\. $target\$" "$work/targets.log" || { echo "FAIL: test target $target without the test packages"; status=1; }
done
[ $status -eq 0 ] && echo "ok"
exit $status
