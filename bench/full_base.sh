# Sourced by the speed benchmarks: writes, in the current folder, the full
# rule base they all time (every puck position and possession, and one
# conflicting pass) as rules.txt, and its FLL engine as engine.fll.
# usage: write_full_base BUILD_FOLDER
write_full_base() {
    {
        for puck in 1 2 3 4 5 6 7; do
            for possession in 1 2 3; do
                printf 'rules.txt\n%s %s %s\nn\ny\n' "$puck" "$possession" \
                    "$((1 + (puck + 2 * possession) % 7))"
            done
        done
        printf 'rules.txt\n4 2 1\nn\nn\n'
    } | "$1/rule_writer" > /dev/null
    "$1/rule_export" -o engine.fll rules.txt 2> /dev/null
}
