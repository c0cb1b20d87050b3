#!/usr/bin/env bash
# Fails when units include each other in a circle. A unit is a header and the
# .cpp of the same stem in the same folder; unit A depends on unit B when a
# file of A includes B's header. A circle means neither side can be read,
# tested or moved without the other.
# Usage: no_unit_circles.sh [SRC_DIR]   (default: the repository's src)
# Prints each circle with the includes that close it; exits 1 if there is one.
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
cd "$src"

# Every include names its header from src/, so the path minus its extension
# is the unit. Files come first (one "F unit" line each), then the includes
# ("I unit file:line header"): an include of a file that is not in src/ (a
# platform header, a generated list) is no edge.
{
  find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
    sed -E 's/^(.*)\.(h|cpp)$/F \1 \1.\2/'
  grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
    --include='*.h' --include='*.cpp' . | sed 's|^\./||' | sort |
    sed -E 's/^(([^:]*)\.(h|cpp):[0-9]+):[^"]*"([^"]+)".*$/I \2 \1 \4/'
} | awk '
  $1 == "F" { known[$3] = 1; if (!($2 in index_of)) { index_of[$2] = ++n; unit[n] = $2 } ; next }
  $1 == "I" {
    header = $4
    if (!(header in known)) next
    to = header; sub(/\.[^.]*$/, "", to)
    if (to == $2) next
    a = index_of[$2]; b = index_of[to]
    if (!((a, b) in edge)) { edge[a, b] = 1; out[a] = out[a] " " b }
    via[a, b] = via[a, b] "\n    " $3 " includes " header
  }

  # Tarjan: each strongly connected set of more than one unit is a circle.
  function visit(v,    i, k, w, list) {
    order[v] = lowest[v] = ++counter
    stack[++top] = v; on_stack[v] = 1
    k = split(out[v], list, " ")
    for (i = 1; i <= k; i++) {
      w = list[i] + 0
      if (!(w in order)) {
        visit(w)
        if (lowest[w] < lowest[v]) lowest[v] = lowest[w]
      } else if (on_stack[w] && order[w] < lowest[v]) {
        lowest[v] = order[w]
      }
    }
    if (lowest[v] == order[v]) {
      size = 0
      do { w = stack[top--]; on_stack[w] = 0; member[++size] = w } while (w != v)
      if (size > 1) report()
    }
  }

  function report(    i, j, names, text) {
    circles++
    # Members in name order, so the report reads the same on every run.
    for (i = 2; i <= size; i++)
      for (j = i; j > 1 && unit[member[j]] < unit[member[j - 1]]; j--) {
        t = member[j]; member[j] = member[j - 1]; member[j - 1] = t
      }
    for (i = 1; i <= size; i++) names = names " " unit[member[i]]
    text = "circle:" names
    for (i = 1; i <= size; i++)
      for (j = 1; j <= size; j++)
        if ((member[i], member[j]) in via) text = text via[member[i], member[j]]
    print text
  }

  END {
    for (v = 1; v <= n; v++) if (!(v in order)) visit(v)
    if (circles) { print circles " include circle(s) between units"; exit 1 }
  }'
