#!/usr/bin/env bash
# Fails when a C++ file of the repository is not laid out as .clang-format
# says, and names the files. The tree was formatted once in one mechanical
# commit (see .git-blame-ignore-revs), so every file is checked, and a file a
# change leaves unformatted fails the check. Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
# clang-format names each file it would change in its warnings ("file:line:col").
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run 2>&1 \
  | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\):.*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-format: ${#bad[@]} file(s) not formatted as .clang-format says:"
  printf '  %s\n' "${bad[@]}"
  echo "check-format: run  clang-format -i <file>  on each"
  exit 1
fi
echo "check-format: ${#files[@]} C++ files formatted"
