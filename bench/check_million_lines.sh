#!/usr/bin/env bash
# Times rule_check over a rule base of a million lines that rule_writer
# writes from a scripted session: 83,334 passes through every choice of
# terms, so the base covers every situation many times over and contradicts
# itself often. Prints wall time and peak memory of the check.
# Usage: bench/check_million_lines.sh [BUILD_FOLDER]   (default: build)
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
echo "rule base: $(wc -l < "$work/rules.txt") lines, $(du -m "$work/rules.txt" | cut -f1) MiB"

for run in 1 2 3; do
    # Exit status 1 is expected: the base has conflicts. --quiet keeps time
    # from calling that a failure.
    /usr/bin/time --quiet -f "run $run: %e s wall, %M KiB peak" \
        "$build/rule_check" "$work/rules.txt" > /dev/null || [ $? -eq 1 ]
done
