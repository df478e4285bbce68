#!/usr/bin/env bash
# help2man runs this in place of arvent-cli: --version goes through, and
# --help gives the overview followed by every command's own help, laid out
# the way help2man reads it (GNU's "Usage: … / or: …", a tag and its text on
# one line with two blanks between, one example per paragraph). The words are
# the program's own; only the layout changes.
#   ajuda-gnu.sh ARVENT-CLI (--help | --version)
set -euo pipefail
cli=$1
shift
if [ "${1:-}" != "--help" ]; then exec "$cli" "$@"; fi

# gnu [COMMAND]: one help text on stdin; with COMMAND, its first line becomes
# a heading and its examples get a heading of their own, so they stay with
# the command instead of joining the page's EXAMPLES section.
gnu() {
  awk -v comando="${1:-}" '
    function sai() { if (uso != "") { print (n++ ? "  or: " : "Usage: ") uso; uso = "" } }
    # The heading takes the command'"'"'s one-line summary, indented, or
    # help2man would not see a heading.
    comando != "" && NR == 1 { print "Command " comando ":"; if (sub(/^.* - /, "")) print "  " $0; next }
    comando != "" && NR == 2 && /^  / { print; next }
    /^Usage:$/ { emuso = 1; n = 0; next }
    emuso && /^      / { sub(/^ +/, " "); uso = uso $0; next }
    emuso && /^  [^ ]/ { sai(); uso = substr($0, 3); next }
    emuso { sai(); emuso = 0 }
    /^Examples?:$/ { exemplos = 1; if (comando != "") $0 = "Examples of " comando ":"; print; next }
    exemplos && /^      / { sub(/^ +/, " "); sub(/ *\\$/, "", linha); linha = linha $0; next }
    exemplos && /^  / { if (linha != "") print linha "\n"; linha = $0; next }
    exemplos { if (linha != "") print linha "\n"; linha = ""; exemplos = 0 }
    # A tag too long for its column stands alone or leaves one blank: put it
    # on the line of its text, and the text'"'"'s other lines under it.
    /^  [^ -][^ ]*$/ { sozinho = substr($0, 3); next }
    sozinho != "" { sub(/^ +/, ""); $0 = "  " sozinho "  " $0; desvio = length(sozinho) + 4 - 13; sozinho = ""; print; next }
    /^  [a-z][a-z-]+ [^ ]/ && !/^  arvent-cli/ {
      i = index(substr($0, 3), " "); $0 = substr($0, 1, i + 2) " " substr($0, i + 3); desvio = i + 3 - 13; print; next }
    desvio > 0 && /^             [^ ]/ { printf "%*s%s\n", desvio, "", $0; next }
    { desvio = 0; print }
    END { sai(); if (linha != "") print linha }'
}

# The overview up to its examples, then each command, then the examples, so
# the page ends with them as man pages do.
"$cli" --help | gnu | awk '/^Examples:$/ { fim = 1 } !fim'
for comando in estado "processo aquecimento" "processo umidificacao-ur" "processo umidificacao-rm" \
               "processo umidificacao-t" "processo mistura" ure grafico psicrometro equilibrio; do
  echo
  # shellcheck disable=SC2086
  "$cli" $comando --help | gnu "$comando"
done
echo
"$cli" --help | gnu | awk '/^Examples:$/ { achou = 1 } achou { print }'
