#!/bin/sh
# Holds clang_tidy_together.py to checking each source of a folder as if it
# were checked alone: a fault in a source that is not the first is found by
# the static analyzer, which follows paths only in the main file, and by a
# check that looks only there, and is told at that source's own line; the
# includes one source shares with another are no repeats; a clean folder
# passes. The sources are written here, so that no other check takes them.
# usage: clang_tidy_together_test.sh PYTHON CLANG_TIDY clang_tidy_together.py
set -eu
python=$1
clang_tidy=$2
script=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir -p code build
cat > .clang-tidy << 'END'
Checks: '-*,clang-analyzer-core.NullDereference,misc-unused-using-decls,readability-duplicate-include'
WarningsAsErrors: '*'
END
cat > code/first.cpp << 'END'
#include <vector>

int first_size(const std::vector<int>& numbers) {
    return static_cast<int>(numbers.size());
}
END
cat > code/clean.cpp << 'END'
#include <vector>

int clean(const std::vector<int>& numbers) { return numbers.empty() ? 0 : numbers[0]; }
END
cat > code/faulty.cpp << 'END'
#include <vector>

using std::vector;

int faulty(bool choice) {
    int* pointer = nullptr;
    if (choice) {
        static int value = 2;
        pointer = &value;
    }
    return *pointer;
}
END
# A build's commands come as one line or as a list of words: both are read.
as_line() { # SOURCE
    printf '"command": "c++ -std=c++17 -O2 -o %s.o -c %s/code/%s.cpp"' "$1" "$folder" "$1"
}
as_words() { # SOURCE
    printf '"arguments": ["c++", "-std=c++17", "-O2", "-o", "%s.o", "-c", "%s/code/%s.cpp"]' \
        "$1" "$folder" "$1"
}
{
    echo '['
    for source in first:as_line clean:as_words faulty:as_words; do
        name=${source%:*}
        printf '{"directory": "%s/build", "file": "%s/code/%s.cpp", %s}' \
            "$folder" "$folder" "$name" "$("${source#*:}" "$name")"
        [ "$name" = faulty ] && echo || echo ','
    done
    echo ']'
} > build/compile_commands.json

check() { # EXPECTED_STATUS SOURCE...
    expected=$1
    shift
    status=0
    "$python" "$script" "$clang_tidy" build "$folder/together/together.cpp" 'code/' \
        "$@" > found.txt 2>&1 || status=$?
    if [ "$expected" = pass ] && [ "$status" -ne 0 ]; then
        cat found.txt >&2
        echo "clang_tidy_together_test: '$*' failed, expected to pass" >&2
        exit 1
    fi
    if [ "$expected" = fail ] && [ "$status" -eq 0 ]; then
        echo "clang_tidy_together_test: '$*' passed, expected to fail" >&2
        exit 1
    fi
}
expect_found() { # TEXT
    grep -F -q -- "$1" found.txt || {
        cat found.txt >&2
        echo "clang_tidy_together_test: expected '$1' among the findings" >&2
        exit 1
    }
}

check pass "$folder/code/first.cpp" "$folder/code/clean.cpp"
check fail "$folder/code/first.cpp" "$folder/code/clean.cpp" "$folder/code/faulty.cpp"
expect_found "$folder/code/faulty.cpp:11:12: error: Dereference of null pointer"
expect_found "$folder/code/faulty.cpp:3:12: error: using decl 'vector' is unused"
if grep -q "duplicate include\|together.cpp" found.txt; then
    cat found.txt >&2
    echo "clang_tidy_together_test: a shared include taken for a repeat, or a finding told in the joined file" >&2
    exit 1
fi
