#!/bin/sh
# Times rule_eval against fuzzylite on the same points, each as a whole
# process, and measures rule_eval's peak memory over a million points,
# streamed through a pipe and written whole with -o. Needs the built
# programs, Debian's fuzzylite and GNU time.
# usage: bench/eval_speed.sh [BUILD_FOLDER] [RUNS]
set -eu
command -v fuzzylite > /dev/null ||
    { echo "$0: needs fuzzylite (apt-get install fuzzylite)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (apt-get install time)" >&2; exit 1; }
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
eval=$build/rule_eval
. "$(dirname "$0")/full_base.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

write_full_base "$build"

# Points spread over and a little beyond every range, a fixed sequence.
points() {
    awk -v n="$1" 'BEGIN {
        srand(20261215)
        for (i = 0; i < n; i++)
            printf "%.6g,%.6g,%.6g,%.6g\n", rand() * 7 - 0.5, rand() * 3 - 0.5,
                rand() * 3 - 0.5, rand() * 4 - 0.5
    }'
}
points 100000 > points.csv
tr , ' ' < points.csv > points.fld
echo "rule base: $(wc -l < rules.txt) rules; points: $(wc -l < points.csv)"

# The best of RUNS wall-clock times of a command, in seconds.
best_of() {
    best=
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" > /dev/null 2>&1
        end=$(date +%s%N)
        time=$(((end - start) / 1000))
        if [ -z "$best" ] || [ "$time" -lt "$best" ]; then
            best=$time
        fi
    done
    awk -v us="$best" 'BEGIN { printf "%.4f", us / 1e6 }'
}

ours=$(best_of "$eval" --points points.csv rules.txt)
theirs=$(best_of fuzzylite -i engine.fll -if fll -o answers.fld -of fld \
    -d points.fld -decimals 17)
echo "rule_eval, 10^5 points:           $ours s"
echo "fuzzylite, the same points:       $theirs s"
awk -v a="$theirs" -v b="$ours" 'BEGIN { printf "fuzzylite / rule_eval:            %.1f times\n", a / b }'
# Processor time (user + system), steadier than wall time on a shared machine.
cpu_of() {
    /usr/bin/time -f '%U %S' -o cpu.txt "$@" > /dev/null 2>&1
    awk '{ printf "%.2f", $1 + $2 }' cpu.txt
}
ours_cpu=$(cpu_of "$eval" --points points.csv rules.txt)
theirs_cpu=$(cpu_of fuzzylite -i engine.fll -if fll -o answers.fld -of fld \
    -d points.fld -decimals 17)
echo "processor time, rule_eval / fuzzylite: $ours_cpu s / $theirs_cpu s"
explained=$(best_of "$eval" --explain --points points.csv rules.txt)
echo "rule_eval --explain, 10^5 points: $explained s"

# A million points streamed from a pipe into a pipe.
points 1000000 > million.csv
/usr/bin/time -f '%M' -o memory.txt sh -c \
    "\"$eval\" --points - rules.txt < million.csv | wc -l > lines.txt"
echo "rule_eval, 10^6 points streamed:  $(cat lines.txt) lines, peak $(cat memory.txt) KiB"
/usr/bin/time -f '%M' -o memory.txt "$eval" --points million.csv -o answers.csv rules.txt
echo "rule_eval, 10^6 points with -o:   $(wc -c < answers.csv) bytes, peak $(cat memory.txt) KiB"
