#!/usr/bin/env bash
# Checks that the lines a change touched follow .clang-format. Untouched code is left as it is,
# so the check never asks for a reformat of the whole tree. Examples/ is left out: its code is
# the documentation's, laid out (aligned comments) as the page shows it.
#
#   scripts/check-format.sh [BASE]     BASE: the commit the change starts from
#                                      (default: FORMAT_BASE, else the first parent of HEAD)
#
# Prints the diff clang-format wants and exits 1 when a touched line is off; 0 otherwise, and
# also when there is no base to compare with (a fresh repository with one commit).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi

base="${1:-${FORMAT_BASE:-HEAD~1}}"
if ! git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
  echo "check-format: no commit '$base' to compare with; nothing checked"
  exit 0
fi
tool=$(command -v git-clang-format-14 || command -v git-clang-format || true)
if [ -z "$tool" ]; then
  echo "check-format: git-clang-format is not installed (Debian package clang-format)" >&2
  exit 1
fi

out=$("$tool" --diff --extensions c,cc,cpp,h,hpp "$base" -- Engine Classes Host Tools Tests Bench 2>&1 || true)
case "$out" in
  diff*)
    echo "$out"
    echo "check-format: lines changed since $base do not follow .clang-format (fix: $tool $base)" >&2
    exit 1 ;;
  *) echo "check-format: the lines changed since $(git rev-parse --short "$base") follow .clang-format" ;;
esac
