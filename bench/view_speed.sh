#!/bin/sh
# Times the view of a full rule base, each as a whole process: the CSV of
# its control surfaces by our evaluator, fuzzylite evaluating the same points
# from a file, and the page. Needs the built programs and Debian's fuzzylite.
# usage: bench/view_speed.sh [BUILD_FOLDER] [RUNS]
set -eu
command -v fuzzylite > /dev/null ||
    { echo "$0: needs fuzzylite (apt-get install fuzzylite)" >&2; exit 1; }
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
view=$build/rule_view
. "$(dirname "$0")/full_base.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

write_full_base "$build"
"$view" --csv rules.txt > surfaces.csv
tail -n +2 surfaces.csv | cut -d, -f1-4 | tr , ' ' > points.fld
echo "rule base: $(wc -l < rules.txt) rules; points: $(wc -l < points.fld)"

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

csv=$(best_of "$view" --csv rules.txt)
fuzzylite=$(best_of fuzzylite -i engine.fll -if fll -o answers.fld -of fld \
    -d points.fld -decimals 17)
page=$(best_of "$view" rules.txt)
echo "CSV by the view:            $csv s"
echo "fuzzylite on the same file: $fuzzylite s"
awk -v a="$fuzzylite" -v b="$csv" 'BEGIN { printf "fuzzylite / view:           %.1f times\n", a / b }'
echo "page:                       $page s ($("$view" rules.txt | wc -c) bytes)"
