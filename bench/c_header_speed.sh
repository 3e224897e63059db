#!/bin/sh
# Times one evaluation of the C header that rule_export writes against one of
# fuzzylite's library on the FLL of the same rule base, in one process over
# the same points. Needs the built programs, g++ and Debian's
# libfuzzylite-dev.
# usage: bench/c_header_speed.sh [BUILD_FOLDER] [POINTS]
set -eu
test -f /usr/include/fl/Headers.h ||
    { echo "$0: needs libfuzzylite-dev (apt-get install libfuzzylite-dev)" >&2; exit 1; }
source_folder=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
count=${2:-100000}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Every puck position and possession, and one conflicting pass, as
# bench/view_speed.sh has it.
{
    for puck in 1 2 3 4 5 6 7; do
        for possession in 1 2 3; do
            printf 'rules.txt\n%s %s %s\nn\ny\n' "$puck" "$possession" \
                "$((1 + (puck + 2 * possession) % 7))"
        done
    done
    printf 'rules.txt\n4 2 1\nn\nn\n'
} | "$build/rule_writer" > /dev/null
"$build/rule_export" -o engine.fll rules.txt 2> /dev/null
"$build/rule_export" -o controller.h rules.txt 2> /dev/null
g++ -std=c++17 -O2 -I. -o speed "$source_folder/c_header_speed.cpp" -lfuzzylite
./speed engine.fll "$count"
