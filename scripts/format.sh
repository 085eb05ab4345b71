#!/usr/bin/env bash
# Lays out the C++ of src/, tests/, bench/ and tools/ by .clang-format (Debian's clang-format 14):
#   scripts/format.sh [FILE...]           rewrites the files (all of them without arguments)
#   scripts/format.sh --check [FILE...]   changes nothing: lists the files that differ, exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
tool=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $tool ]]; then
  echo "format: clang-format not found: install the Debian package clang-format-14" >&2
  exit 2
fi
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*' 'tests/*' 'bench/*' 'tools/*' | grep -E '\.(cpp|h)$')
fi
differ=0
for f in "${files[@]}"; do
  if ((check)); then
    if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      differ=1
    fi
  else
    "$tool" --style=file -i "$f"
  fi
done
exit $differ
