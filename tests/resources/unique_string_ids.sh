#!/usr/bin/env bash
# Fails when a string id appears twice in the string tables; names each one.
set -euo pipefail
dups=$(grep -H -n -E '^[[:space:]]*[0-9]+[[:space:]]+"' "$1"/*.rc |
  awk -F: '{ split($3, f, " "); id = f[1]; n[id]++; where[id] = where[id] " " $1 ":" $2 }
           END { for (id in n) if (n[id] > 1) print id ":" where[id] }')
if [ -n "$dups" ]; then
  echo "string ids defined more than once:"
  echo "$dups"
  exit 1
fi
