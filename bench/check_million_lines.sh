#!/usr/bin/env bash
# Times rule_check over a rule base of a million lines that rule_writer
# writes from a scripted session: 83,334 passes through every choice of
# terms, so the base covers every situation many times over and contradicts
# itself often. Prints wall time and peak memory of the check.
# Usage: bench/check_million_lines.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - > "$work/session" <<'SESSION'
passes = 83334
for p in range(passes):
    print("rules.txt", 1 + p % 7, 1 + p // 7 % 3, 1 + p // 21 % 7, "n",
          "y" if p < passes - 1 else "n", sep="\n")
SESSION
(cd "$work" && "$build/rule_writer" < session > /dev/null)
echo "rule base: $(wc -l < "$work/rules.txt") lines, $(du -m "$work/rules.txt" | cut -f1) MiB"

for run in 1 2 3; do
    # Exit status 1 is expected: the base has conflicts.
    /usr/bin/time -f "run $run: %e s wall, %M KiB peak" \
        "$build/rule_check" "$work/rules.txt" > /dev/null || [ $? -eq 1 ]
done
