#!/bin/bash
# scripts/deps.sh installs two sets: `play` what the game needs, `all` that and the test
# packages. Run with stand-ins for dpkg-query (nothing installed), apt-get (records what it is
# asked for), sudo and id, so nothing is installed.
# usage: deps_sets.sh <deps.sh>
set -u
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = update ] || echo "$@" >>"%s/asked"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\n"$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho 0\n' >"$work/bin/id"
chmod +x "$work/bin/"*
status=0
asked() {
  rm -f "$work/asked"
  PATH="$work/bin:$PATH" bash "$deps" "$1" >/dev/null 2>&1 || { echo "FAIL: deps.sh $1 failed"; status=1; }
  tr ' ' '\n' <"$work/asked" 2>/dev/null | grep -v '^-' | sort
}
play=$(asked play)
all=$(asked all)
for p in libsdl2-dev libgles-dev libcurl4-openssl-dev nlohmann-json3-dev sox cmake; do
  grep -qx "$p" <<<"$play" || { echo "FAIL: play lacks $p"; status=1; }
done
for p in libgtest-dev libgmock-dev libbenchmark-dev libssl-dev nginx default-jdk-headless clang xvfb tiled; do
  ! grep -qx "$p" <<<"$play" || { echo "FAIL: play installs the test package $p"; status=1; }
  grep -qx "$p" <<<"$all" || { echo "FAIL: all lacks $p"; status=1; }
done
extra=$(comm -23 <(echo "$play") <(echo "$all"))
[ -z "$extra" ] || { echo "FAIL: play has packages all lacks: $extra"; status=1; }
if PATH="$work/bin:$PATH" bash "$deps" >/dev/null 2>&1; then echo "FAIL: no set given was accepted"; status=1; fi
[ $status -eq 0 ] && echo "ok"
exit $status
