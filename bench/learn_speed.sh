#!/bin/sh
# Times rule_learn over a million rows of play against rule_eval --points over
# the same rows' inputs, and measures the peak memory of rule_learn and of
# rule_eval --score over them. The play is the full base's own answers at
# points spread over and a little beyond every range, with noise added.
# Needs the built programs and GNU time.
# usage: bench/learn_speed.sh [BUILD_FOLDER] [RUNS]
set -eu
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (apt-get install time)" >&2; exit 1; }
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
. "$(dirname "$0")/full_base.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

write_full_base "$build"

# A fixed sequence of points, as bench/eval_speed.sh spreads them.
awk -v n=1000000 'BEGIN {
    srand(20261215)
    for (i = 0; i < n; i++)
        printf "%.6g,%.6g,%.6g,%.6g\n", rand() * 7 - 0.5, rand() * 3 - 0.5,
            rand() * 3 - 0.5, rand() * 4 - 0.5
}' > points.csv
# The play: each answer with noise, where one is given.
"$build/rule_eval" --default 3 --points points.csv rules.txt |
    awk -F, 'BEGIN { srand(7) } NR > 1 {
        printf "%s,%s,%s,%s,%.6g\n", $1, $2, $3, $4, $5 + (rand() - 0.5)
    }' > play.csv
echo "rows: $(wc -l < play.csv)"

# The best of RUNS processor times (user + system) of a command, in seconds:
# steadier than wall time on a shared machine.
best_of() {
    best=
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%U %S' -o cpu.txt "$@" > /dev/null 2>&1
        time=$(awk '{ printf "%.2f", $1 + $2 }' cpu.txt)
        if [ -z "$best" ] || awk -v a="$time" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$time
        fi
    done
    echo "$best"
}
learned=$(best_of "$build/rule_learn" play.csv)
evaluated=$(best_of "$build/rule_eval" --points points.csv rules.txt)
echo "rule_learn, 10^6 rows:              $learned s"
echo "rule_eval --points, their inputs:   $evaluated s"

/usr/bin/time -f '%M' -o memory.txt "$build/rule_learn" -o learned.txt play.csv 2> summary.txt
echo "rule_learn, 10^6 rows:              $(wc -l < learned.txt) rules, peak $(cat memory.txt) KiB"
/usr/bin/time -f '%M' -o memory.txt sh -c \
    "\"$build/rule_learn\" - < play.csv > /dev/null 2>&1"
echo "rule_learn, 10^6 rows streamed:     peak $(cat memory.txt) KiB"
/usr/bin/time -f '%M' -o memory.txt "$build/rule_eval" --score --points play.csv \
    rules.txt > score.txt
echo "rule_eval --score, 10^6 rows:       peak $(cat memory.txt) KiB"
sed 's/^/    /' summary.txt score.txt
