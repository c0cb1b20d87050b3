#!/usr/bin/env bash
# Fails when a library includes a header of a library above it.
# Usage: includes_point_down.sh SRC_DIR SUBSYSTEM... (lowest first)
# The folder "resources" holds ids and data every library may read.
set -euo pipefail
src=$1
shift

# One pass over every include of every library, in one awk: a process per
# include line took minutes under load.
for sub in "$@"; do
  [ -d "$src/$sub" ] || continue
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][a-z_]+/' "$src/$sub" |
    sed "s|^|$sub:|" || true
done | awk -v order="resources $*" '
  BEGIN {
    n = split(order, names, " ")
    # resources sits below every library.
    for (i = 1; i <= n; i++) level[names[i]] = i - 2
  }
  {
    sub_name = $0; sub(/:.*/, "", sub_name)
    rest = substr($0, length(sub_name) + 2)
    text = rest; sub(/^[^:]*:[^:]*:/, "", text)
    where = substr(rest, 1, length(rest) - length(text) - 1)
    inc = text
    sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/, "", inc)
    sub(/\/.*/, "", inc)
    if ((inc in level) && level[inc] > level[sub_name]) {
      print where ": " sub_name " includes " inc ", a library above it: " text
      bad = 1
    }
  }
  END { exit bad }'
