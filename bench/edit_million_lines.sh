#!/usr/bin/env bash
# Times rule_edit beside rule_check over the rule base that
# bench/check_million_lines.sh builds: a million lines from 83,334 passes
# through every choice of terms, covering every situation many times over
# and contradicting itself often. Also edits a tenth of it, so that peak
# memory can be seen not to grow with the lines. Prints wall time and peak
# memory of each run.
# Usage: bench/edit_million_lines.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (apt-get install time)" >&2; exit 1; }
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v passes=83334 'BEGIN {
    for (p = 0; p < passes; p++)
        printf "rules.txt\n%d\n%d\n%d\nn\n%s\n", 1 + p % 7, 1 + int(p / 7) % 3,
            1 + int(p / 21) % 7, p < passes - 1 ? "y" : "n"
}' > "$work/session"
(cd "$work" && "$build/rule_writer" < session > /dev/null)
head -n 100000 "$work/rules.txt" > "$work/tenth.txt"
echo "rule base: $(wc -l < "$work/rules.txt") lines, $(du -m "$work/rules.txt" | cut -f1) MiB"

for run in 1 2 3; do
    # Exit status 1 is expected of rule_check: the base has conflicts.
    /usr/bin/time --quiet -o "$work/figures" -f "run $run: rule_check %e s wall, %M KiB peak" \
        "$build/rule_check" "$work/rules.txt" > /dev/null || [ $? -eq 1 ]
    cat "$work/figures"
    # Its conflict lines go to standard error; only the figures are wanted.
    /usr/bin/time --quiet -o "$work/figures" -f "run $run: rule_edit  %e s wall, %M KiB peak" \
        "$build/rule_edit" -o "$work/edited.txt" "$work/rules.txt" 2> /dev/null
    cat "$work/figures"
done
/usr/bin/time --quiet -o "$work/figures" -f "a tenth (100,000 lines): rule_edit %e s wall, %M KiB peak" \
    "$build/rule_edit" -o "$work/edited.txt" "$work/tenth.txt" 2> /dev/null
cat "$work/figures"
echo "edited: $(wc -l < "$work/edited.txt") lines"
