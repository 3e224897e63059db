#!/bin/sh
# Builds the C++ example of the README's rule_export section against
# fuzzylite's library, exactly as printed there, and runs it on an engine
# that rule_export wrote from a rule base that rule_writer wrote.
# Usage: readme_example.sh README RULE_WRITER RULE_EXPORT
set -u
readme=$1 writer=$2 exporter=$3
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
sh "$here/readme_block.sh" "$readme" evaluate_engine.cpp 'int main' > evaluate_engine.cpp ||
    exit 1
c++ -std=c++17 -o evaluate_engine evaluate_engine.cpp -lfuzzylite || exit 1
# SDEF OWN -> NEU, and DOFF OPP -> DOFF.
printf 'rules.txt\n2 1 4\nn\ny\nrules.txt\n7 3 7\nn\nn\n' | "$writer" > /dev/null &&
    "$exporter" -o hockey.fll rules.txt || exit 1
status=0
expect() {
    answer=$(./evaluate_engine hockey.fll "$1" "$2" "$3" "$4")
    case $answer in
    *" $5") ;;
    *) echo "at $1 $2 $3 $4: '$answer', not nearest $5" >&2; status=1 ;;
    esac
}
expect 1 0 0 0 NEU
expect 1 0 2 3 NEU
expect 6 2 1 2 DOFF
expect 0 0 0 0 none
exit $status
