#!/usr/bin/env bash
# Checks that the folders of src/ include one another from the top down only, and that only
# the machine reaches the host's system headers and the terminal.
#
#   scripts/check-layers.sh [src-dir]          lists every include that breaks the layering
#   scripts/check-layers.sh --graph [src-dir]  prints how often each folder includes another
set -euo pipefail

graph=0
if [ "${1:-}" = "--graph" ]; then
  graph=1
  shift
fi
src=${1:-"$(cd "$(dirname "$0")/.." && pwd)/src"}
cd "$src"

# From the top down. A folder may include its own headers and those of the folders after it.
layers=(app startup tools dialogs editing core document platform)
# The editor's state gathers the state types of the folders above it.
state_header=core/editor.h
# System headers that only the machine may include: the terminal, POSIX and the process.
host_headers='unistd\.h|fcntl\.h|sys/.*|signal\.h|termios\.h|curses\.h|ncursesw?/.*|term\.h|poll\.h|dirent\.h|pwd\.h|grp\.h|spawn\.h'

rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

faults=0
declare -A pairs=()
declare -A gathered=()
while IFS= read -r -d '' file; do
  folder=${file%%/*}
  from=$(rank_of "$folder")
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=${BASH_REMATCH[1]}
      target=${header%%/*}
      [ "$target" = "$header" ] && continue
      to=$(rank_of "$target")
      [ "$to" -lt 0 ] && continue
      if [ "$to" -lt "$from" ] && [ "$file" = "$state_header" ]; then
        gathered["$header"]=1
        continue
      fi
      [ "$target" != "$folder" ] && pairs["$folder -> $target"]=$(( ${pairs["$folder -> $target"]:-0} + 1 ))
      if [ "$to" -lt "$from" ]; then
        echo "$file includes $header, a folder above its own"
        faults=$((faults + 1))
      fi
      if [[ $header == platform/terminal/* ]] && [[ $file != platform/terminal/* ]] && [ "$file" != app/main.cpp ]; then
        echo "$file includes $header: only the program's entry reaches the terminal machine"
        faults=$((faults + 1))
      fi
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [ "$folder" != platform ] && [[ $header =~ ^($host_headers)$ ]]; then
        echo "$file includes <$header>: only the machine uses the host's system headers"
        faults=$((faults + 1))
      fi
    fi
  done < "$file"
done < <(find . \( -name '*.cpp' -o -name '*.h' \) -print0 | sed -z 's|^\./||' | sort -z)

if [ "$graph" = 1 ]; then
  for pair in "${!pairs[@]}"; do
    from=${pair%% -> *}
    to=${pair##* -> }
    mutual=""
    [ -n "${pairs["$to -> $from"]:-}" ] && mutual="  (both ways)"
    echo "$pair: ${pairs[$pair]}$mutual"
  done | sort
  for header in "${!gathered[@]}"; do echo "$state_header gathers the state type $header"; done | sort
  exit 0
fi
[ "$faults" -eq 0 ] || { echo "$faults includes break the layering" >&2; exit 1; }
