#!/usr/bin/env bash
# Checks the spelling of every text a user reads: the string tables, the
# menus (not the command names, which the settings file stores), the dialog
# and page templates and the version information of the resource scripts of
# RESOURCE_DIR (and its strings/), and the user's guide (outside its code).
# Hunspell's American English dictionary decides, with the program's own
# words of WORDS_FILE beside it. Not words, and not checked: a pattern (a
# string whose name ends in _PATTERN), a token with a digit (RGBA32, D3D9),
# a file name (README.md) and a name in code (GetPluginInfo). Names each
# misspelt word where it stands.
# Usage: spelling.sh RESOURCE_DIR GUIDE.md WORDS_FILE
set -euo pipefail
dir=$1
guide=$2
words=$3
dictionary=${FOTIVA_SPELLING_DICTIONARY:-en_US}

command -v hunspell >/dev/null || { echo "spelling: hunspell is not installed (scripts/setup installs it)"; exit 2; }

# "FILE:LINE<TAB>TEXT" of every displayed text of a resource script, the
# script's escapes undone, "%s" and the menus' "&" marks taken out.
script_texts() {
  awk '
    function emit(text) {
      gsub(/""/, "\"", text)
      gsub(/\\[nt]/, " ", text)
      gsub(/\\\\/, "\\", text)
      gsub(/%[sd%]/, " ", text)
      gsub(/&&/, "\001", text)
      gsub(/&/, "", text)
      gsub(/\001/, "\\&", text)
      print FILENAME ":" FNR "\t" text
    }
    # The first string of the line: text between quotes, "" being a quote.
    function first_string(line,    start, rest, out, c) {
      start = index(line, "\"")
      if (start == 0) return ""
      rest = substr(line, start + 1)
      out = ""
      while (length(rest) > 0) {
        c = substr(rest, 1, 1)
        if (c == "\"") {
          if (substr(rest, 2, 1) != "\"") return out
          out = out "\"\""
          rest = substr(rest, 3)
          continue
        }
        out = out c
        rest = substr(rest, 2)
      }
      return out
    }
    FNR == 1 { table = 0; names = 0; depth = 0 }
    /^[ \t]*\/\// { next }
    # The command names are stored in the settings file, never shown.
    $1 == "IDR_COMMAND_NAMES" { names = 1; depth = 0; next }
    names && $1 == "BEGIN" { depth++; next }
    names && $1 == "END" { if (--depth == 0) names = 0; next }
    names { next }
    $1 == "STRINGTABLE" { table = 1; next }
    table && $1 == "END" { table = 0; next }
    table && $1 ~ /_PATTERN$/ { next }
    table && $1 ~ /^[A-Za-z0-9_]+$/ && $2 ~ /^"/ { emit(first_string($0)); next }
    $1 ~ /^(MENUITEM|POPUP|CAPTION|LTEXT|RTEXT|CTEXT|GROUPBOX|PUSHBUTTON|DEFPUSHBUTTON|AUTOCHECKBOX|CHECKBOX|AUTORADIOBUTTON|RADIOBUTTON|CONTROL)$/ {
      emit(first_string($0)); next
    }
    # Version information: the value, not its key.
    $1 == "VALUE" && $2 ~ /^"/ { sub(/^[^,]*,/, ""); emit(first_string($0)) }
  ' "$@"
}

# The same of the guide: code blocks, code spans and link targets left out.
guide_texts() {
  awk '
    /^```/ { fenced = !fenced; next }
    fenced || /^(    |\t)/ { next }
    {
      line = $0
      gsub(/`[^`]*`/, " ", line)
      gsub(/\]\([^)]*\)/, "]", line)
      print FILENAME ":" FNR "\t" line
    }
  ' "$1"
}

records=$(mktemp)
trap 'rm -f "$records"' EXIT
{
  shopt -s nullglob
  script_texts "$dir"/*.rc "$dir"/strings/*.rc
  guide_texts "$guide"
} | awk -F '\t' '{
  gsub(/[^ \t]*([0-9]|[A-Za-z]\.[A-Za-z]|[a-z][A-Z])[^ \t]*/, " ", $2)
  print $1 "\t" $2
}' >"$records"

# Hunspell's pipe mode answers each line ("^" keeps a text from being read
# as a command) with a result per word and an empty line; "&" and "#" are
# misspellings.
faults=$(
  cut -f 2- "$records" | sed 's/^/^/' | hunspell -d "$dictionary" -p "$words" -a |
    awk -F '\t' -v records="$records" '
      BEGIN { while ((getline line < records) > 0) { n++; split(line, f, "\t"); where[n] = f[1] } }
      NR == 1 { next }
      /^$/ { line++; next }
      /^[&#]/ {
        split($0, part, " ")
        suggestions = ""
        if (index($0, ": ") > 0) suggestions = " (" substr($0, index($0, ": ") + 2) "?)"
        print where[line + 1] ": " part[2] suggestions
      }
    '
)

if [ -n "$faults" ]; then
  echo "misspelt words in what users read (a word of the program's own goes into $(basename "$words")):"
  echo "$faults"
  exit 1
fi
