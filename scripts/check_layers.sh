#!/usr/bin/env bash
# Fails when a folder of src/ includes one that is not below it, or Qt where no window belongs.
set -euo pipefail
cd "$(dirname "$0")/../src"

# `rows FOLDER ROW...` orders the folders inside FOLDER (src/ itself when it is empty), lowest row first; the folders of
# one row are given together. Two files are held to the rows of the folder where their paths part: a file includes only
# from its own folder there or from a lower row. The files at the top of a folder, which its folders share or which
# join them, may include any of them, and to a folder below, including such a file counts as including what that file
# includes. A folder without rows is checked only as a whole, among its neighbours: the folders inside it have no order.
declare -A row=() ordered=()
rows() {
    local folder=$1 rank=0 names name
    shift
    ordered[${folder:-.}]=1
    for names in "$@"; do
        for name in $names; do
            row[${folder:+$folder/}$name]=$rank
        done
        rank=$((rank + 1))
    done
}

rows '' platform 'msg crypto fingerprint protocol' 'termlink db framing' sdk ui 'console monitor server watchdog setup'

# The shell includes no screen, a screen of one area none of another on its row, and the files at the top of the
# console, which join them, may include all.
rows console shell shared exports 'terminals timezones zones sync users groups privileges logs settings' operations
rows console/shell session 'forms lists' 'frame setup'

rows crypto 'aes rsa'
rows db 'api storage' core lists exports
rows fingerprint format 'extraction matching' capture
rows framing socket
rows monitor sound
rows sdk automation rows engine ent 'objects tables'
rows server storage core terminals users access logs 'terminal_port console_port ui'
rows server/console_port requests
rows sdk/ent engine
rows termlink exports
rows ui client
rows watchdog ui

declare -A includes=()
while IFS=: read -r file included; do
    included=${included#*\"}
    includes[$file]+="${included%\"} "
done < <(grep -roE '^#include "[^"]+"' -- *)

status=0

# Inside an ordered folder, every folder that holds code has a row.
while read -r folder; do
    parent=
    for name in ${folder//\// }; do
        if [[ -n ${ordered[${parent:-.}]:-} && -z ${row[${parent:+$parent/}$name]:-} ]]; then
            echo "src/${parent:+$parent/}$name/ has no row in $(basename "$0")"
        fi
        parent+=${parent:+/}$name
    done
done < <(find . -name '*.h' -o -name '*.cpp' | sed -E 's#^\./##; s#/[^/]*$##' | sort -u) | sort -u | grep . && status=1

declare -A seen
# check FILE INCLUDED [THROUGH]: whether FILE may include INCLUDED, which it reaches through the file THROUGH.
check() {
    local file=$1 included=$2 through=${3:-}
    local folder='' own=$1 other=$2 next
    while [[ $own == */* && $other == */* && ${own%%/*} == "${other%%/*}" ]]; do
        folder+=${folder:+/}${own%%/*}
        own=${own#*/}
        other=${other#*/}
    done
    [[ $own == */* && -n ${ordered[${folder:-.}]:-} ]] || return 0
    if [[ $other != */* ]]; then
        for next in ${includes[$included]:-}; do
            [[ -z ${seen[$next]:-} ]] || continue
            seen[$next]=1
            check "$file" "$next" "${through:-$included}"
        done
        return 0
    fi
    own=${folder:+$folder/}${own%%/*}
    other=${folder:+$folder/}${other%%/*}
    if [[ $own != "$other" ]] && ((${row[$other]:-99} >= ${row[$own]:-99})); then
        echo "src/$file must not include from $other/${through:+ (through $through)}"
    fi
}
for file in "${!includes[@]}"; do
    for included in ${includes[$file]}; do
        seen=()
        check "$file" "$included"
    done
done | sort -u | grep . && status=1

if grep -rlE '^#include <Q' -- * | grep -vE '^(ui|console|monitor|server/ui|watchdog/ui)/|/main\.cpp$'; then
    echo "The files above must not know Qt"
    status=1
fi
exit $status
