#!/usr/bin/env bash
# Keeps the folders of the source tree in their floors: a file may include
# only headers of its own folder and of the folders below it, so that no two
# folders depend on each other and each floor builds and tests without the
# ones above it.
#
#   platform/            the window layer's interfaces and value types:
#                        platform/ only
#   platform/headless/   platform/, platform/headless/
#   platform/qt/         platform/, platform/qt/ and Qt's own headers
#   foundation/          platform/, foundation/
#   items/               platform/, foundation/, items/
#   model/               platform/, foundation/, items/, model/ (a record
#                        takes its item; an item never knows the records)
#   adapters/            the floors above and adapters/
#   designer/            the floors above and designer/
#   editor/              the floors above and editor/
#   replay/              the floors above, platform/headless/ and replay/
#   apps/                everything above, both platform bindings and apps/
#   plugins/ tests/ bench/ fuzz/   anything; nothing includes them
#
# Qt's headers (<Q...>) are included only by platform/qt/ and the folders
# that may include it. Includes without a folder ("Command.h") name a file
# beside the includer and are always allowed.
#
# Usage: check-layers.sh [SOURCE_ROOT]; exit 0 when every include keeps its
# floor, 1 with one line per offending include otherwise.
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

core="platform foundation items model adapters designer editor"

# The folders a file of FOLDER may include, by the folder's floor.
allowed_for() {
    case $1 in
        platform) echo "platform" ;;
        platform/headless) echo "platform platform/headless" ;;
        platform/qt) echo "platform platform/qt" ;;
        foundation) echo "platform foundation" ;;
        items) echo "platform foundation items" ;;
        model) echo "platform foundation items model" ;;
        adapters) echo "platform foundation items model adapters" ;;
        designer) echo "platform foundation items model adapters designer" ;;
        editor) echo "platform foundation items model adapters designer editor" ;;
        replay) echo "$core platform/headless replay" ;;
        apps) echo "$core platform/headless platform/qt replay apps" ;;
        *) echo "*" ;;
    esac
}

# The floor a path belongs to: the bindings are floors of their own.
floor_of() {
    case $1 in
        platform/headless/*) echo "platform/headless" ;;
        platform/qt/*) echo "platform/qt" ;;
        */*) echo "${1%%/*}" ;;
        *) echo "" ;;
    esac
}

may_include_qt() {
    case $1 in
        platform/qt | apps) return 0 ;;
        *) return 1 ;;
    esac
}

failures=0
dirs=$(for d in platform foundation items model adapters designer editor replay apps; do
    [ -d "$d" ] && echo "$d"; done)
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    lineno=${rest%%:*}
    line=${rest#*:}
    from=$(floor_of "$file")
    allowed=$(allowed_for "$from")
    [ "$allowed" = "*" ] && continue
    case $line in
        '#include "'*'"'*)
            target=${line#\#include \"}
            target=${target%%\"*}
            to=$(floor_of "$target")
            [ -z "$to" ] && continue
            ok=0
            for a in $allowed; do
                [ "$a" = "$to" ] && ok=1 && break
            done
            if [ $ok = 0 ]; then
                echo "$file:$lineno: $from/ may not include $target ($to/ is not below it)"
                failures=$((failures + 1))
            fi
            ;;
        '#include <Q'*)
            if ! may_include_qt "$from"; then
                echo "$file:$lineno: $from/ may not include Qt (${line#\#include })"
                failures=$((failures + 1))
            fi
            ;;
    esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^#include' $dirs | sort -t: -k1,1 -k2,2n)

if [ $failures -gt 0 ]; then
    echo "$failures include(s) against the floor order"
    exit 1
fi
echo "every include keeps its floor"
