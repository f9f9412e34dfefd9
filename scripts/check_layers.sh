#!/usr/bin/env bash
# Fails when a folder of src/ includes one that is not below it, or Qt where no window belongs.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A row=(
    [platform]=0
    [msg]=1 [crypto]=1 [fingerprint]=1 [protocol]=1
    [termlink]=2 [db]=2 [framing]=2
    [sdk]=3
    [ui]=4
    [console]=5 [monitor]=5 [server]=5 [watchdog]=5 [setup]=5
)

status=0
while IFS=: read -r file included; do
    own=${file%%/*}
    other=${included#*\"}
    if [[ $other != "$own" ]] && ((${row[$other]:-99} >= ${row[$own]})); then
        echo "src/$file must not include from $other/"
        status=1
    fi
done < <(grep -roE '^#include "[a-z_]+' -- * | sort -u)

# Inside the console the same rule holds between its folders. The shell includes no screen, a screen of one area none of
# another on its row, and the files at the top, which join them, may include all.
declare -A console_row=(
    [shell]=0
    [shared]=1
    [exports]=2
    [terminals]=3 [timezones]=3 [zones]=3 [sync]=3 [users]=3 [groups]=3 [privileges]=3 [logs]=3 [settings]=3
    [operations]=4
)
for folder in console/*/; do
    folder=${folder#console/}
    folder=${folder%/}
    if [[ -z ${console_row[$folder]:-} ]]; then
        echo "src/console/$folder/ has no row in $(basename "$0")"
        status=1
    fi
done
while IFS=: read -r file included; do
    own=${file#console/}
    own=${own%%/*}
    other=${included#*\"console/}
    if [[ $other != "$own" ]] && ((${console_row[$other]:-99} >= ${console_row[$own]})); then
        echo "src/$file must not include from console/$other/"
        status=1
    fi
done < <(grep -roE '^#include "console/[a-z_]+' -- console/*/ | sort -u)

if grep -rlE '^#include <Q' -- * | grep -vE '^(ui|console|monitor|server/ui|watchdog/ui)/|/main\.cpp$'; then
    echo "The files above must not know Qt"
    status=1
fi
exit $status
