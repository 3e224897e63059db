#!/usr/bin/env bash
# Times rule_export against rule_check over one rule base of a million lines
# that rule_writer writes from a scripted session (as check_million_lines.sh
# does), and gives the peak memory of both: the export must take at most
# twice the check's time, in memory bounded by the distinct rules.
# Usage: bench/export_million_lines.sh [BUILD_FOLDER]   (default: build)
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
cat "$work/rules.txt" > /dev/null # into the page cache for every run alike

# Prints "WALL CPU KIB" for one run of the command: seconds of wall time,
# seconds of user and system time, peak resident memory.
measure() {
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null 2> /dev/null || true
    tail -n 1 "$work/time" | awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }'
}

row() {
    printf '%-4s %-27s %7s %7s %9s\n' "$@"
}

row run program "wall s" "cpu s" "peak KiB"
for run in 1 2 3 4 5; do
    # rule_check ends with 1 on this base's conflicts; rule_export with 0.
    row "$run" rule_check $(measure "$build/rule_check" "$work/rules.txt")
    for format in fll fcl fis; do
        row "$run" "rule_export -o engine.$format" \
            $(measure "$build/rule_export" -o "$work/engine.$format" "$work/rules.txt")
    done
done
echo "distinct rules exported: $(grep -c '^  rule: ' "$work/engine.fll")"
