#!/usr/bin/env bash
# Every data member of a settings record that declares its file elements
# (static Fields()) must stand in that declaration as &Record::member:
# stored, NotStored or KeptOnAssign. A member left out would silently be
# neither copied by the settings dialog nor read nor written.
# Usage: fields_declared.sh [header...]  (default: src/settings/*.h)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if [ $# -eq 0 ]; then
    set -- "$here"/src/settings/*.h
fi

awk '
function check_record(   i, missing) {
    if (record == "" || !has_fields)
        return
    for (i = 1; i <= count; i++) {
        if (index(body, "&" record "::" members[i]) == 0) {
            printf "%s: %s::%s is neither stored nor marked NotStored in Fields()\n", FILENAME, record, members[i]
            failed = 1
        }
    }
}
# A record opens at column 0 and closes with "};" at column 0; clang-format
# writes its members one per line, indented by four.
/^(struct|class) [A-Za-z_][A-Za-z0-9_]*( |$)/ && !/;$/ {
    record = $2; body = ""; count = 0; has_fields = 0
    next
}
/^};/ {
    check_record(); record = ""
    next
}
record != "" {
    body = body $0 "\n"
    if ($0 ~ /static constexpr auto Fields\(\)/)
        has_fields = 1
    if ($0 !~ /^    [A-Za-z_:]/ || $0 ~ /^    (static|using|friend|template|struct|class|enum|typedef|return|public|private|protected)([ :]|$)/)
        next
    head = $0
    sub(/[={;].*/, "", head)
    if (head ~ /[(]/ || head ~ /operator/)
        next
    sub(/[ \t]+$/, "", head)
    n = split(head, words, /[^A-Za-z0-9_]+/)
    if (n < 2)
        next
    members[++count] = words[n]
}
END { exit failed }
' "$@"
