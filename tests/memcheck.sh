#!/bin/sh
# Runs rule_writer on a session under valgrind memcheck in a fresh folder,
# then rule_check on every file the session wrote. Fails on any memory error
# or leak; the programs' own exit statuses are other tests' business.
# Usage: MEMCHECK="VALGRIND OPTIONS" memcheck.sh RULE_WRITER RULE_CHECK SESSION_FILE
set -u
writer=$1 checker=$2 session=$3
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
memcheck() {
    $MEMCHECK "$@" > /dev/null
    [ $? -ne 99 ]
}
memcheck "$writer" < "$session" || exit 1
memcheck "$checker" ./* "$session" < /dev/null
