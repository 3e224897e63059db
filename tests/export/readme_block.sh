#!/bin/sh
# Prints the README's example for FILE as printed there: the indented block
# whose first line is a comment naming it ("// FILE:" or "/* FILE:"), without
# its indent. Fails, saying so, when the README has no such block holding
# TEXT, so that an example moved or renamed is not tested as an empty file.
# Usage: readme_block.sh README FILE TEXT
set -u
readme=$1 file=$2 text=$3
block=$(awk -v file="$file" '
    !inside && (index($0, "    // " file ":") == 1 || index($0, "    /* " file ":") == 1) {
        inside = 1
    }
    inside && /^[^ ]/ { exit }
    inside { sub(/^    /, ""); print }' "$readme")
case $block in
*"$text"*) printf '%s\n' "$block" ;;
*)
    echo "the README has no $file example holding '$text'" >&2
    exit 1
    ;;
esac
