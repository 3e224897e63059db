#!/bin/sh
# Builds the C example of the README's rule_export section, exactly as
# printed there, with the header rule_export writes from a rule base that
# rule_writer wrote, as C99 with every warning an error, and runs it.
# Usage: readme_c_example.sh README RULE_WRITER RULE_EXPORT
set -u
readme=$1 writer=$2 exporter=$3
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
sh "$here/readme_block.sh" "$readme" steer.c 'int main' > steer.c || exit 1
command -v cc > /dev/null || { echo "cc is missing: install gcc" >&2; exit 1; }
printf 'rules.txt\n2 1 4\nn\ny\nrules.txt\n7 3 7\nn\nn\n' | "$writer" > /dev/null &&
    "$exporter" --clamp --default -1 -o hockey.h rules.txt || exit 1
cc -std=c99 -Wall -Wextra -Werror -pedantic -o steer steer.c || exit 1
status=0
expect() {
    answer=$(./steer "$1" "$2" "$3" "$4")
    if [ "$answer" != "$5" ]; then
        echo "at $1 $2 $3 $4: '$answer', not $5" >&2
        status=1
    fi
}
expect 1 0 0 0 3.0000
expect 9 2 1 2 5.6663
expect 0 0 0 0 -1.0000
exit $status
