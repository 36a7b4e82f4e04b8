#!/usr/bin/env bash
# The bash completion of tiksu, asked as bash asks it when TAB is pressed:
# commands, their options and their fixed words, against tiksu's own help.
#   check-completion.sh <completion file> <tiksu>
set -uo pipefail
completion=$1
tiksu=$2
status=0

# What the completion offers for a command line typed up to its end.
complete_line() {
    bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion || exit 1
        source "$1" || exit 1
        COMP_LINE=$2
        COMP_POINT=${#COMP_LINE}
        read -ra COMP_WORDS <<<"$COMP_LINE"
        [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        registered=$(complete -p tiksu) || exit 1
        function=${registered#*-F }
        function=${function%% *}
        "$function" tiksu "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$completion" "$1"
}

options_of() { "$tiksu" "$1" --help | sed -n 's/^  \(--[a-z][a-z-]*\).*/\1/p'; }
# The words of an argument line "  NAME  A, B tai C" after any lead "...: ".
words_of() {
    "$tiksu" "$1" --help | sed -n "s/^  $2  *//p" | sed 's/.*: //; s/ tai /, /g; s/, /\n/g'
}
sorted() { printf '%s\n' "$@" | sort; }

check() {
    local typed=$1 expected=$2 got
    got=$(complete_line "$typed")
    if [ "$got" != "$expected" ]; then
        echo "FAIL: '$typed<TAB>' offers:" >&2
        echo "$got" | sed 's/^/    /' >&2
        echo "  expected:" >&2
        echo "$expected" | sed 's/^/    /' >&2
        status=1
    fi
}

commands=$("$tiksu" --help | sed -n '/^Komennot:/,/^[^ ]/s/^  \([a-z][a-z-]*\)  .*/\1/p')
check "tiksu al" "$(grep '^al' <<<"$commands" | sort)"
check "tiksu al" "almanac"
check "tiksu " "$(sorted $commands --help --version)"
check "tiksu body --" "$(sorted $(options_of body) --help)"
check "tiksu body MARS --la" "$(sorted --lat)"
check "tiksu body " "$(sorted $(words_of body NAME))"
check "tiksu body --date 2024-01-01 --bce " "$(sorted $(words_of body NAME))"
check "tiksu body --date " ""
check "tiksu files " "$(sorted $(words_of files TOIMINTO))"
check "tiksu units " "$(sorted $(words_of units SUURE))"
check "tiksu remind i" "ics"
check "tiksu remind ics --d" "--days"
check "tiksu time --" "$(sorted $(options_of time) --help)"
# The fixed lists are what the commands take, not empty.
for list in "body NAME AURINKO" "files TOIMINTO findnames" "units SUURE Temperature"; do
    set -- $list
    grep -qx "$3" <<<"$(complete_line "tiksu $1 ")" || { echo "FAIL: tiksu $1 <TAB> lacks $3" >&2; status=1; }
done
exit $status
