#!/usr/bin/env bash
# format.sh [--check]: formats the project's own C++ files with clang-format-16
# under .clang-format. With --check it changes nothing and fails when
# formatting would change a file. Build folders, ui/node_modules and the files
# of .clang-format-ignore (generated ones) are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format-16}
if ! command -v "$clang_format" >/dev/null; then
  echo "$clang_format is not installed (setup/apt-packages.txt)" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t found < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc')
else
  mapfile -t found < <(find . -type d \( -name node_modules -o -name 'build*' -o -name .git \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) -print | sed 's|^\./||')
fi
mapfile -t ignored < <(grep -v -e '^\s*#' -e '^\s*$' .clang-format-ignore 2>/dev/null || true)

files=()
for file in "${found[@]}"; do
  [ -f "$file" ] || continue
  case "$file" in build*/* | */node_modules/* | node_modules/*) continue ;; esac
  skip=
  for pattern in "${ignored[@]}"; do
    # shellcheck disable=SC2053 # the pattern is a glob on purpose
    if [[ $file == $pattern ]]; then skip=1; fi
  done
  [ -n "$skip" ] || files+=("$file")
done

if [ "${1:-}" = --check ]; then
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P 4 "$clang_format" --dry-run -Werror; then
    echo "C++ not formatted as .clang-format says: run make format" >&2
    exit 1
  fi
  echo "format: ${#files[@]} C++ files formatted"
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P 4 "$clang_format" -i
fi
