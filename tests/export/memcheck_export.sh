#!/bin/sh
# Runs rule_export under valgrind memcheck over a rule base that rule_writer
# writes, in each format, to a file and to standard output, and through its
# failures. Fails on any memory error or leak; exit statuses are the other
# tests' business.
# Usage: MEMCHECK="VALGRIND OPTIONS" memcheck_export.sh RULE_WRITER RULE_EXPORT
set -u
writer=$1 exporter=$2
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
memcheck() {
    $MEMCHECK "$exporter" "$@" \
        > /dev/null 2>&1 < rules.txt
    [ $? -ne 99 ]
}
printf 'rules.txt\n2 1 4\nn\ny\nrules.txt\n2 1 5\nn\nn\n' | "$writer" > /dev/null
memcheck -o engine.fll --range Puck_Position=0:200 rules.txt &&
    memcheck --format fcl - &&
    memcheck --format=fis rules.txt rules.txt &&
    memcheck -o missing/engine.fis rules.txt &&
    memcheck --range Game_Time=9:1 rules.txt &&
    memcheck --help &&
    printf 'RULE 1: IF\n' > broken.txt &&
    memcheck broken.txt
