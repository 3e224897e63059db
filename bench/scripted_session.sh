#!/usr/bin/env bash
# Pipes scripted sessions of 10^4, 10^5 and 10^6 passes into rule_writer
# (each pass "rules.txt\n2\n1\n4\nn\ny\n") and reports per pass: system calls
# by kind (strace -f -c), instructions (valgrind --tool=callgrind) and wall
# time, and each session's peak resident memory. Every run starts on an empty
# rule file; the 10^6 session writes 1.6 GB to a temporary folder.
# Usage: bench/scripted_session.sh [BUILD_FOLDER] [PASSES...]
#        (defaults: build, 10000 100000 1000000)
set -euo pipefail
for tool in /usr/bin/time strace valgrind; do
    command -v "$tool" > /dev/null ||
        { echo "$0: needs $tool (apt-get install time strace valgrind)" >&2; exit 1; }
done
build=$(cd "${1:-build}" && pwd)
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

per_pass() { # COUNT PASSES
    awk -v count="$1" -v passes="$2" 'BEGIN { printf "%.4f", count / passes }'
}

for passes in "${sizes[@]}"; do
    awk -v n="$passes" 'BEGIN {
        for (i = 1; i <= n; i++) printf "rules.txt\n2\n1\n4\nn\n%s\n", i < n ? "y" : "n"
    }' > session
    echo "== $passes passes"

    rm -f rules.txt
    /usr/bin/time -f "%e %M" -o usage "$build/rule_writer" < session > /dev/null
    read -r seconds peak_kib < usage
    echo "wall time:  $(awk -v s="$seconds" -v n="$passes" \
        'BEGIN { printf "%.2f s, %.2f us per pass", s, s * 1e6 / n }')"
    echo "peak RSS:   $peak_kib KiB"

    rm -f rules.txt
    strace -f -c -o syscalls "$build/rule_writer" < session > /dev/null
    total=$(awk '$NF == "total" { print $4 }' syscalls)
    echo "syscalls:   $(per_pass "$total" "$passes") per pass; by kind, per pass:"
    awk -v n="$passes" '$1 ~ /^[0-9.]+$/ && $NF != "total" {
        printf "    %-16s %.4f\n", $NF, $4 / n
    }' syscalls

    rm -f rules.txt
    valgrind --tool=callgrind --callgrind-out-file=callgrind.out \
        "$build/rule_writer" < session > /dev/null 2> callgrind.log
    instructions=$(awk '/refs:/ { gsub(",", "", $NF); print $NF }' callgrind.log)
    echo "instructions: $(per_pass "$instructions" "$passes") per pass"
done
