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
. "$(dirname "$0")/full_base.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

write_full_base "$build"
"$build/rule_export" -o controller.h rules.txt 2> /dev/null
g++ -std=c++17 -O2 -I. -o speed "$source_folder/c_header_speed.cpp" -lfuzzylite
./speed engine.fll "$count"
