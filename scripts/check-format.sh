#!/usr/bin/env bash
# Checks that every C++ file in git follows the repository's .clang-format, with clang-format 14 (the
# version Debian 12 ships, whose output the tree is formatted with). Lists the files that differ and
# fails when there is one. --fix formats them in place instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "$format est introuvable (paquet clang-format-14)." >&2
  exit 1
fi
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$format" -i --style=file
  exit 0
fi
# clang-format names each differing place "FILE:LINE:COLUMN: error: code should be clang-formatted".
mapfile -t differing < <(printf '%s\0' "${files[@]}" |
  xargs -0 "$format" --style=file --dry-run --Werror 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#differing[@]} -gt 0 ]; then
  printf 'Not formatted as .clang-format says (%d of %d files):\n' "${#differing[@]}" "${#files[@]}"
  printf '  %s\n' "${differing[@]}"
  echo "Format them with: bash scripts/check-format.sh --fix"
  exit 1
fi
echo "All ${#files[@]} C++ files follow .clang-format."
