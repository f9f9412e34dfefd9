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

# In the console the shell and what the screens share know no screen: the areas' folders register their own.
screens='exports|groups|logs|privileges|terminals|users'
if grep -rlE "^#include \"console/($screens)/" -- console/shell console/shared; then
    echo "The files above must not include a screen"
    status=1
fi

if grep -rlE '^#include <Q' -- * | grep -vE '^(ui|console|monitor|server/ui|watchdog/ui)/|/main\.cpp$'; then
    echo "The files above must not know Qt"
    status=1
fi
exit $status
