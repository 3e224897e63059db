#!/bin/sh
# Renders the page of a full rule base in headless Chromium, wide and on a
# narrow screen, and the page of a partial one, and checks in each screenshot
# that the pictures are there: the surfaces' colours of the scale over most
# of nine panels, and the hatch where no rule fires.
# usage: page_in_browser.sh RULE_WRITER VIEW SCREENSHOT_COLOURS.py
set -eu
writer=$1
view=$2
colours=$3
browser=$(command -v chromium-headless-shell || command -v chromium || true)
if [ -z "$browser" ]; then
    echo "Chromium is missing: install Debian's package chromium-headless-shell" >&2
    exit 1
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Passes of rule_writer: puck, possession and conclusion codes, one a line.
session() {
    while read -r puck possession desired; do
        printf 'rules.txt\n%s %s %s\nn\ny\n' "$puck" "$possession" "$desired"
    done
    printf 'rules.txt\n4 2 1\nn\nn\n'
}
full_passes() {
    for puck in 1 2 3 4 5 6 7; do
        for possession in 1 2 3; do
            echo "$puck $possession $((1 + (puck + 2 * possession) % 7))"
        done
    done
}
mkdir full partial
full_passes | session | (cd full && "$writer" > /dev/null)
printf '1 1 1\n7 3 7\n' | session | (cd partial && "$writer" > /dev/null)
"$view" full/rules.txt > full.html
"$view" partial/rules.txt > partial.html

# As root Chromium runs only without its sandbox.
render() {
    "$browser" --no-sandbox --headless --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --hide-scrollbars --user-data-dir="$folder/profile-$2" --window-size="$3" \
        --screenshot="$folder/$2.png" "file://$folder/$1" > "$2.log" 2>&1 || {
        cat "$2.log" >&2
        exit 1
    }
}
render full.html wide 1280,3200
render full.html narrow 420,7000
render partial.html partial 1280,3200
python3 "$colours" full.html wide.png --surface 300000
python3 "$colours" full.html narrow.png --surface 300000
python3 "$colours" partial.html partial.png --surface 10000 --hatch 100000
