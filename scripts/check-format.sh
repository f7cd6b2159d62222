#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as the project's .clang-format says, naming the files.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inl')
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -E "^[^ ].*: warning:" | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "Not clang-formatted (run clang-format -i on them):"
  echo "$bad"
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
