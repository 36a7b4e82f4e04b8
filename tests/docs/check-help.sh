#!/usr/bin/env bash
# The window programs print their use with --help and end, without a display;
# one that opened a window instead would fail here for want of one.
#   check-help.sh <program>...
set -uo pipefail
status=0
for program in "$@"; do
    name=$(basename "$program")
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help 2>/tmp/tiksu-help-err.$$)
    code=$?
    err=$(cat /tmp/tiksu-help-err.$$)
    rm -f /tmp/tiksu-help-err.$$
    if [ $code -ne 0 ] || [ -n "$err" ]; then
        echo "FAIL: $name --help ended with $code: $err" >&2
        status=1
        continue
    fi
    [ "$(head -n1 <<<"$out")" = "Käyttö: $name [VALINNAT]" ] || { echo "FAIL: $name --help: $out" >&2; status=1; }
    grep -q '^  --help ' <<<"$out" || { echo "FAIL: $name --help does not list --help" >&2; status=1; }
done
exit $status
