#!/usr/bin/env bash
# Checks the string tables of a folder (strings/*.rc) against their headers of
# ids (strings/*.h, command texts named in ../CommandIds.h): every text has a
# name, every name stands in its table's header (or is a command id) and is
# used by that table, and no id is defined twice. Names each fault it finds.
set -euo pipefail
dir=$1
commands="$dir/../CommandIds.h"

# "NAME VALUE" of every #define of a header.
defines() { awk '$1 == "#define" && $3 ~ /^[0-9]+$/ { print $2, $3 }' "$@"; }
# "NAME" of every text of a string table, by line: "FILE:LINE NAME".
entries() {
  awk '/^[[:space:]]*STRINGTABLE/ { table = 1 } /^[[:space:]]*END/ { table = 0 }
       table && /^[[:space:]]*[A-Za-z0-9_]+[[:space:]]+"/ { print FILENAME ":" FNR, $1 }' "$1"
}

faults=$(
  for rc in "$dir"/*.rc; do
    header="${rc%.rc}.h"
    [ -f "$header" ] || header=/dev/null
    entries "$rc" | awk -v header="$header" -v commands="$commands" '
      FILENAME == header || FILENAME == commands { if ($1 == "#define") own[$2] = FILENAME; next }
      { used[$2] = 1 }
      $2 ~ /^[0-9]+$/ { print $1 ": the id " $2 " has no name"; next }
      !($2 in own) { print $1 ": " $2 " is in neither " header " nor the command ids" }
      END { for (name in own) if (own[name] == header && !(name in used)) print header ": " name " is not in its table" }
    ' "$header" "$commands" -
  done
)

# Every text's id by value, across all tables: an id twice shows the wrong text.
dups=$(
  for rc in "$dir"/*.rc; do entries "$rc"; done |
    awk 'NR == FNR { value[$1] = $2; next }
         { id = ($2 in value) ? value[$2] : $2; n[id]++; where[id] = where[id] " " $1 }
         END { for (id in n) if (n[id] > 1) print id ":" where[id] }' <(defines "$dir"/*.h "$commands") -
)

if [ -n "$faults" ] || [ -n "$dups" ]; then
  [ -z "$faults" ] || { echo "string tables and their headers disagree:"; echo "$faults"; }
  [ -z "$dups" ] || { echo "string ids defined more than once:"; echo "$dups"; }
  exit 1
fi
