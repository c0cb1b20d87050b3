#!/usr/bin/env bash
# Checks that every resource id is named once, beside its script: each
# script X.rc of the folder with a header X.h writes every resource and every
# dialog control by a name (-1 and the standard button ids aside), every name
# of X.h is used by X.rc, no name stands in two headers, no id is taken twice
# where two would clash, and the shader table and shaders/*.psh match; and
# the code under SRC_DIR (outside RESOURCE_DIR) writes no number where a
# resource name belongs. Names each fault it finds.
# Usage: resource_ids.sh RESOURCE_DIR [SRC_DIR]
set -euo pipefail
dir=$1
src=${2:-$dir/..}
commands="$dir/CommandIds.h"

headers=()
for h in "$dir"/*.h; do
  [ "$h" = "$commands" ] || headers+=("$h")
done

# "FILE NAME VALUE" of every numeric #define of the headers and the command ids.
defines() {
  awk '$1 == "#define" && $3 ~ /^[0-9]+$/ { print FILENAME, $2, $3 }' "${headers[@]}" "$commands"
}

# Every id the scripts use, as "FILE:LINE KIND BLOCK TOKEN": KIND is the
# resource type of a statement, "control" inside a dialog, "item" inside a
# menu, "key" inside an accelerator table, "ICON" for a generated icon group;
# BLOCK is the dialog a control belongs to; TOKEN is the id as written, a
# "NAME + N" being joined to "NAME+N".
uses() {
  for rc in "$dir"/*.rc; do
    awk -v types='DIALOGEX|MENU|ACCELERATORS|IMAGE|BITMAP|PIXEL_SHADER|RT_COMMAND_TOOLBAR|[0-9]+' '
      function out(kind, token) {
        gsub(/[ \t]/, "", token)
        print FILENAME ":" FNR, kind, (block == "" ? "-" : block), token
      }
      /^[ \t]*\/\// { next }
      /^#include "ico[0-9]+\.rc"/ { v = $2; gsub(/[^0-9]/, "", v); out("ICON", v); next }
      /^#/ { next }
      $0 ~ "^[A-Za-z0-9_]+( \\+ [0-9]+)? +(" types ")( |$)" {
        kind = $0
        sub(/^[A-Za-z0-9_]+( \+ [0-9]+)? +/, "", kind)
        sub(/ .*/, "", kind)
        match($0, /^[A-Za-z0-9_]+( \+ [0-9]+)?/)
        token = substr($0, 1, RLENGTH)
        block = token
        gsub(/[ \t]/, "", block)
        inside = kind
        out(kind, token)
        next
      }
      /^END/ { inside = "" }
      inside == "DIALOGEX" && match($0, /^[ \t]*[A-Z]+[ \t]+"([^"]|"")*",[ \t]*-?[A-Za-z0-9_]+/) {
        token = substr($0, RSTART, RLENGTH); sub(/.*,[ \t]*/, "", token)
        if (token != "-1") out("control", token)
        next
      }
      inside == "DIALOGEX" && match($0, /^[ \t]*(COMBOBOX|EDITTEXT|LISTBOX|SCROLLBAR)[ \t]+-?[A-Za-z0-9_]+/) {
        token = substr($0, RSTART, RLENGTH); sub(/.*[ \t]/, "", token)
        if (token != "-1") out("control", token)
        next
      }
      inside == "MENU" && match($0, /^[ \t]*MENUITEM[ \t]+"([^"]|"")*",[ \t]*[A-Za-z0-9_]+/) {
        token = substr($0, RSTART, RLENGTH); sub(/.*,[ \t]*/, "", token)
        out("item", token)
        next
      }
      inside == "ACCELERATORS" && /^[ \t]+[^ \t]+,[ \t]*[A-Za-z0-9_]+,/ {
        token = $0; sub(/^[ \t]+[^ \t]+,[ \t]*/, "", token); sub(/,.*/, "", token)
        out("key", token)
        next
      }
    ' "$rc"
  done
}

# The shader table: "SLOT ID STEM" of each line of FOTIVA_PIXEL_SHADERS.
shaders() {
  [ -f "$dir/Shaders.h" ] || return 0
  sed -n 's/^[ \t]*X(\([A-Z0-9_]*\), *\([0-9]*\), *"\([^".]*\)\.cso").*/\1 \2 \3/p' "$dir/Shaders.h"
}

# Numbers where the code should name a resource: a dialog's IDD, a
# resource or control id passed on or loaded, a handler's id, a constant or
# a list of them named by a resource word (kTipId, kMenuImages, kFirstIds[]:
# a word, not a prefix such as the Id of kIdleMs). Not resources: the ids the
# play panel and the address bar give the controls they create themselves,
# and the limits named kMax..., which are counts.
not_resources='^app/PlayPanel\.h:.*k[A-Za-z]+Id = 40[0-5],|^app/AddressBar\.h:.*k[A-Za-z]+Id = 39[23];| kMax[A-Za-z]* = '

# "FILE:LINE: TEXT" of each such number under SRC_DIR, FILE relative to it.
code_numbers() {
  local res src_abs
  res=$(cd "$dir" && pwd -P)
  src_abs=$(cd "$src" && pwd -P)
  (cd "$src_abs" && grep -rnE --include='*.h' --include='*.cpp' \
    -e 'IDD = [0-9]' -e 'MAKEINTRESOURCEW?\([0-9]' -e 'GetDlgItem\(([A-Za-z_:]+, *)?[0-9]' -e '_HANDLER\([0-9]' \
    -e 'Load[A-Za-z]*\([0-9]{3,5}[,)]' \
    -e '(Ids?|Icons?|Images?|Pictures?|Menus?|Table)([A-Z][A-Za-z0-9_]*)?(\[[^]]*\])? = \{? *[0-9]{3,5}[;,}]' .) |
    sed 's|^\./||' | awk -v skip="${res#"$src_abs"/}/" 'index($0, skip) != 1' | grep -vE "$not_resources" || true
}

faults=$(
  {
    defines
    echo "--"
    uses
  } | awk -v commands="$commands" -v dir="$dir/" '
    BEGIN {
      split("IDOK IDCANCEL IDABORT IDRETRY IDIGNORE IDYES IDNO IDCLOSE IDHELP IDTRYAGAIN IDCONTINUE", std)
      value["IDOK"] = 1; value["IDCANCEL"] = 2; value["IDABORT"] = 3; value["IDRETRY"] = 4
      value["IDIGNORE"] = 5; value["IDYES"] = 6; value["IDNO"] = 7; value["IDCLOSE"] = 8
      value["IDHELP"] = 9; value["IDTRYAGAIN"] = 10; value["IDCONTINUE"] = 11
      value["RT_COMMAND_TOOLBAR"] = 241
    }
    $0 == "--" { uses = 1; next }
    !uses {
      file = $1; sub(/.*\//, "", file)
      if (($2 in home) && home[$2] != file) print "the name " $2 " stands in " home[$2] " and " file
      home[$2] = file; value[$2] = $3
      if ($2 ~ /^IDD_/) {
        if (($3 in dialog) && dialog[$3] != $2) print "the dialog id " $3 " is both " dialog[$3] " and " $2
        dialog[$3] = $2
      }
      next
    }
    {
      where = $1; kind = $2; block = $3; token = $4
      if (kind in value) used[kind] = 1
      rc = where; sub(/:.*/, "", rc); sub(/.*\//, "", rc)
      if (kind == "ICON") {
        found = 0
        for (name in value) {
          if (value[name] == token && (name ~ /^IDI_/ || home[name] == "CommandIds.h")) { found = 1; used[name] = 1 }
        }
        if (!found) print where ": the icon group " token " has no name"
        v = token
      } else {
        name = token; offset = 0
        plus = index(token, "+")
        if (plus) { name = substr(token, 1, plus - 1); offset = substr(token, plus + 1) + 0 }
        if (name ~ /^-?[0-9]+$/) { print where ": the id " token " has no name"; next }
        if (!(name in value)) { print where ": " name " is defined in no header of ids"; next }
        used[name] = 1
        v = value[name] + offset
      }
      if (kind == "control") {
        key = block SUBSEP v
        if (key in control) print where ": the control id " v " is taken twice in " block
        control[key] = 1
      } else if (kind != "item" && kind != "key") {
        key = kind SUBSEP v
        if (key in resource) print where ": the " kind " id " v " is taken twice"
        resource[key] = 1
      }
    }
    END {
      for (name in home) {
        rc = home[name]; sub(/\.h$/, ".rc", rc)
        if (rc != "CommandIds.rc" && rc != "Shaders.rc" && !(name in used))
          print home[name] ": " name " is not used by " rc
      }
    }
  '

  # The shader table against the shader sources.
  shaders | awk -v dir="$dir" '
    { if ($1 in slot) print "Shaders.h: the slot " $1 " is listed twice"
      if ($2 in id) print "Shaders.h: the shader id " $2 " is taken twice"
      if ($3 in stem) print "Shaders.h: " $3 " is listed twice"
      slot[$1] = 1; id[$2] = 1; stem[$3] = 1
      if (system("test -f \"" dir "/shaders/" $3 ".psh\"") != 0) print "Shaders.h: " $3 " has no shaders/" $3 ".psh" }
  '
  for psh in "$dir"/shaders/*.psh; do
    [ -e "$psh" ] || continue
    stem=$(basename "$psh" .psh)
    shaders | awk -v stem="$stem" '$3 == stem { found = 1 } END { exit !found }' ||
      echo "shaders/$stem.psh is not in the shader table of Shaders.h"
  done

  code_numbers | sed 's/$/  <- a number where a resource name belongs/'
)

if [ -n "$faults" ]; then
  echo "resource ids and their names disagree:"
  echo "$faults"
  exit 1
fi
