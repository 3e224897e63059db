#!/bin/sh
# Writes the coverage of the code by the tests that ran in a coverage build:
# lines and branches per folder on standard output and in summary.txt, and
# every file line by line in index.html, in BUILD/coverage/. Branches that
# only throw, and those the compiler knows cannot be taken, are left out.
# Usage: coverage_report.sh SOURCE BUILD FOLDER...
set -eu
source=$1 build=$2
shift 2
command -v gcovr > /dev/null ||
    { echo "gcovr is missing: install Debian's package gcovr" >&2; exit 1; }
folders=$(echo "$*" | tr ' ' '|')
report=$build/coverage
rm -rf "$report"
mkdir -p "$report"
gcovr --root "$source" --object-directory "$build" \
    --filter "$source/($folders)/" \
    --exclude-throw-branches --exclude-unreachable-branches \
    --json-summary "$report/summary.json" --html-details "$report/index.html" \
    --print-summary > "$report/gcovr.txt"
python3 - "$report/summary.json" "$@" << 'EOF' | tee "$report/summary.txt"
import json, sys
files = json.load(open(sys.argv[1]))["files"]
rows = [(folder, [f for f in files if f["filename"].startswith(folder + "/")])
        for folder in sys.argv[2:]]
rows.append(("all", files))
def share(covered, total):
    return f"{covered:>5}/{total:<5} {100.0 * covered / total if total else 100.0:5.1f}%"
print(f"{'folder':<10} {'lines':<18} {'branches':<18}")
for folder, inside in rows:
    lines = [sum(f[k] for f in inside) for k in ("line_covered", "line_total")]
    branches = [sum(f[k] for f in inside) for k in ("branch_covered", "branch_total")]
    print(f"{folder:<10} {share(*lines):<18} {share(*branches):<18}")
EOF
echo "Every file, line by line: $report/index.html"
