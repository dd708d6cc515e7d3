#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that a program's --help and its manual page say the same. groff renders the
# page without a single warning; every option that --help names is in the page and
# every option the page names is in --help, each with the same argument names; every
# number in an option's --help entry (a default, a limit) is in that option's entry
# in the page, and every exit status --help gives is in the page's EXIT STATUS.
#   manpage_test.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2
fail() { echo "FAIL ($page): $*" >&2; exit 1; }

warnings=$(groff -ww -man -z "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"

help=$("$program" --help) || fail "$program --help failed"
# The page as plain text, unhyphenated, with lines long enough to hold every entry.
text=$(groff -man -Tascii -P-cbou -rHY=0 -rLL=1000n "$page")

# The options a text names ("--seed", "-h", "-platform"), and the options with the
# argument name after them ("--seed N", "--png FILE").
options() { grep -oE -- '(^|[][ ,|(])--?[a-z][a-z-]*' | sed -E 's/^[][ ,|(]//' | sort -u; }
with_arguments() { grep -oE -- '(^|[][ ,|(])--?[a-z][a-z-]* [A-Z][A-Z.]*\b' | sed -E 's/^[][ ,|(]//' | sort -u; }
same_sets() {  # what, from --help, from the page
  local only_help only_page
  only_help=$(comm -23 <(printf '%s\n' "$2") <(printf '%s\n' "$3"))
  only_page=$(comm -13 <(printf '%s\n' "$2") <(printf '%s\n' "$3"))
  [ -z "$only_help" ] || fail "$1 in --help, not in the page: $(echo $only_help)"
  [ -z "$only_page" ] || fail "$1 in the page, not in --help: $(echo $only_page)"
}
help_options=$(options <<<"$help")
[ -n "$help_options" ] || fail "--help names no option"
same_sets "options" "$help_options" "$(options <<<"$text")"
same_sets "options with arguments" "$(with_arguments <<<"$help")" "$(with_arguments <<<"$text")"

# One line per entry, "OPTION<tab>text", for each option of the entry's head.
# --help: an entry starts at a line "  -x, --xx ARG   text" and goes on over the lines
# indented further. The page: an entry of OPTIONS starts at a line indented 7, its
# text indented 14.
help_entries() {
  awk '
    function flush() { if (head != "") { n = split(head, o, /, */); for (i = 1; i <= n; ++i) print o[i] "\t" body } head = "" }
    /^  -/ { flush(); line = substr($0, 3); split(line, parts, /  +/); head = parts[1]; sub(/ [A-Z][A-Za-z.|]*$/, "", head)
             body = substr(line, length(parts[1]) + 1); next }
    /^    / { if (head != "") body = body " " $0; next }
    { flush() }
    END { flush() }' | sed -E 's/ [A-Z][A-Z.]*\t/\t/'
}
page_entries() {
  awk '
    function flush() { if (head != "") { n = split(head, o, /, */); for (i = 1; i <= n; ++i) print o[i] "\t" body } head = "" }
    /^[A-Z]/ { flush(); inopts = ($0 == "OPTIONS"); next }
    !inopts { next }
    /^       [^ ]/ { flush(); head = substr($0, 8); body = ""; next }
    /^              / { if (head != "") body = body " " $0; next }
    { flush() }
    END { flush() }' | sed -E 's/ [A-Z][A-Z.]*\t/\t/'
}
page_table=$(page_entries <<<"$text")
while IFS=$'\t' read -r option body; do
  [[ "$option" == -* ]] || continue
  entry=$(awk -F'\t' -v o="$option" '$1 == o { print $2 }' <<<"$page_table")
  [ -n "$entry" ] || fail "the page's OPTIONS have no entry for $option"
  for number in $(grep -oE '[0-9]+' <<<"$body" | sort -u); do
    grep -qE "(^|[^0-9])$number([^0-9]|$)" <<<"$entry" ||
      fail "$option: --help says $number, the page's entry does not: $entry"
  done
done < <(help_entries <<<"$help")

# "exit status: 0 ..., 1 ..." in --help: each of those numbers in EXIT STATUS.
status_help=$(sed -n '/^exit status:/,$p' <<<"$help")
if [ -n "$status_help" ]; then
  status_page=$(sed -n '/^EXIT STATUS$/,/^[A-Z]/p' <<<"$text")
  for code in $(grep -oE '(^|[ ,])[0-9]+ ' <<<"$status_help" | tr -dc '0-9\n' | sort -u); do
    grep -qE "^ +$code( |$)" <<<"$status_page" || fail "exit status $code is in --help, not in the page's EXIT STATUS"
  done
fi
echo "ok: $program --help and $page agree ($(wc -l <<<"$help_options") options)"
