#!/usr/bin/env bash
# Fails when a library includes a header of a library above it.
# Usage: includes_point_down.sh SRC_DIR SUBSYSTEM... (lowest first)
# The folder "resources" holds ids and data every library may read.
set -euo pipefail
src=$1
shift
declare -A level=([resources]=-1)
i=0
for sub in "$@"; do level[$sub]=$i; i=$((i + 1)); done

bad=0
for sub in "$@"; do
  [ -d "$src/$sub" ] || continue
  while IFS=: read -r file line text; do
    inc=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([a-z_]+)\/.*/\1/' <<<"$text")
    [ -n "${level[$inc]+x}" ] || continue
    if [ "${level[$inc]}" -gt "${level[$sub]}" ]; then
      echo "$file:$line: $sub includes $inc, a library above it: $text"
      bad=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/' "$src/$sub" || true)
done
exit $bad
