#!/bin/sh
# Renders the page of a full rule base in headless Chromium at a phone's,
# a tablet's and a desktop's width and printed to PDF, the page of a partial
# one, and the page over other axes with inputs held, and checks in each
# picture that the surfaces are there: their colours of the scale over most
# of the panels, and the hatch where no rule fires; and that the printed
# page holds every conflict, folded on the screen, and says nothing of
# pointing at what paper cannot point at. Set KEEP_PICTURES to a
# folder to look at the pictures afterwards.
# usage: page_in_browser.sh RULE_WRITER VIEW SCREENSHOT_COLOURS.mjs
set -eu
writer=$1
view=$2
colours=$3
browser=$(command -v chromium-headless-shell || command -v chromium || true)
if [ -z "$browser" ]; then
    echo "Chromium is missing: install Debian's package chromium-headless-shell" >&2
    exit 1
fi
if ! command -v node > /dev/null; then
    echo "Node.js is missing: install Debian's package nodejs" >&2
    exit 1
fi
if ! command -v pdftoppm > /dev/null; then
    echo "pdftoppm is missing: install Debian's package poppler-utils" >&2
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
"$view" --across Possession --down Game_Score --hold Game_Time=END \
    --range Puck_Position=1000000:1000600 -o held.html full/rules.txt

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
# Printed on A4, each page as a picture.
print_pages() {
    "$browser" --no-sandbox --headless --disable-gpu --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$folder/profile-print" --no-pdf-header-footer \
        --print-to-pdf="$folder/printed.pdf" "file://$folder/$1" > print.log 2>&1 || {
        cat print.log >&2
        exit 1
    }
    pdftoppm -r 60 -png printed.pdf printed
}
render full.html wide 1280,3200
render full.html middle 900,3600
render full.html narrow 420,5200
render partial.html partial 1280,3200
render held.html held 1280,5200
print_pages full.html
node "$colours" full.html wide.png --surface 300000
node "$colours" full.html middle.png --surface 250000
# A phone shows the first column of panels and scrolls to the rest.
node "$colours" full.html narrow.png --surface 100000
node "$colours" partial.html partial.png --surface 10000 --hatch 100000
node "$colours" held.html held.png --surface 50000
pages=$(ls printed-*.png | wc -l)
if [ "$pages" -lt 2 ]; then
    echo "the printed page came out as $pages sheet(s)" >&2
    exit 1
fi
for sheet in printed-*.png; do
    node "$colours" full.html "$sheet" --surface 0
done | awk '{ total += $2 } END { print "printed: " total " pixels of the surfaces"; exit total < 40000 }'
pdftotext printed.pdf printed.txt
conflicts=$(grep -c -e '-> DDEF$' printed.txt || true)
if [ "$conflicts" -ne 12 ] || grep -q 'pointed' printed.txt; then
    echo "the printed page shows $conflicts of the 12 conflicts' DDEF rules," \
        "or speaks of pointing" >&2
    exit 1
fi
if [ -n "${KEEP_PICTURES:-}" ]; then
    cp ./*.png printed.pdf "$KEEP_PICTURES"/
fi
