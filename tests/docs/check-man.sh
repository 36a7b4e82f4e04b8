#!/usr/bin/env bash
# The manual pages: each renders without a warning from man, has a NAME line
# that the whatis index reads, and tiksu's page holds every command and every
# option that the commands' own help lists.
#   check-man.sh <folder of the pages> <tiksu>
set -uo pipefail
pages=$1
tiksu=$2
status=0
fail() {
    echo "FAIL: $*" >&2
    status=1
}
export MANWIDTH=100 MANPAGER=cat PAGER=cat LC_ALL=C.UTF-8

for name in tiksu Tiksuno3 Tiksora Mittano; do
    page=$pages/$name.1.gz
    if [ ! -f "$page" ]; then
        fail "$page is missing"
        continue
    fi
    warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: man warns: $warnings"
    whatis=$(lexgrog "$page")
    grep -q "\"$name - " <<<"$whatis" || fail "$name: no NAME line that lexgrog reads: $whatis"
    text=$(man -l "$page")
    grep -q -- '--help' <<<"$text" || fail "$name: its page does not tell --help"
done
[ "$(readlink "$pages/tiksu-net.1.gz")" = tiksu.1.gz ] || fail "tiksu-net.1.gz is not a link to tiksu.1.gz"
grep -q '"tiksu-net - ' <<<"$(lexgrog "$pages/tiksu.1.gz")" || fail "tiksu's page does not name tiksu-net"

# A line may carry runs of spaces; one is enough to compare.
rendered=$(man -l "$pages/tiksu.1.gz" | tr -s ' ')
commands=$("$tiksu" --help | sed -n '/^Komennot:/,/^[^ ]/s/^  \([a-z][a-z-]*\)  .*/\1/p')
[ -n "$commands" ] || fail "tiksu --help lists no commands"
for command in $commands; do
    # The command's own part of the page: from its heading to the next one.
    part=$(awk -v head=" tiksu $command " 'index($0, head) == 1 { on = 1; print; next }
                                          /^ tiksu / { on = 0 } on' <<<"$rendered")
    if [ -z "$part" ]; then
        fail "tiksu's page has no part for $command"
        continue
    fi
    summary=$("$tiksu" "$command" --help | sed -n 2p)
    grep -qF -- "${summary:0:40}" <<<"$part" || fail "$command: its summary is missing: $summary"
    for option in $("$tiksu" "$command" --help | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p'); do
        grep -qE -- "(^| )$option( |$)" <<<"$part" || fail "$command: option $option is missing"
    done
done
exit $status
