#!/bin/sh
# The float header (rule_export --number float) on an ATmega328P, an Arduino
# Uno's processor, in simavr at 16 MHz: the cycles each evaluation takes, by
# kind of point, the flash and RAM the controller adds to the test's driver
# (tests/export/avr_driver.c), and the most stack an evaluation takes. Built
# as the Arduino's tools build (avr-gcc -Os). Needs the built programs,
# Debian's gcc-avr, avr-libc and simavr, and awk.
# usage: bench/c_header_avr.sh [BUILD_FOLDER] [RANDOM_POINTS]
set -eu
for tool in avr-gcc avr-size simavr; do
    command -v "$tool" > /dev/null ||
        { echo "$0: needs $tool (apt-get install gcc-avr avr-libc simavr)" >&2; exit 1; }
done
source_folder=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
count=${2:-600}
. "$source_folder/bench/full_base.sh"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

write_full_base "$build"
# The rink in feet, the game in minutes, the position from -100 to 100.
"$build/rule_export" --number float --name hockey --clamp --default 0 \
    --range=Puck_Position=0:200 --range=Game_Time=0:60 \
    --range=Desired_Position=-100:100 -o controller.h rules.txt 2> /dev/null

# points KIND: a points.h of that kind over the ranges above: random within a
# step beyond each end, each at a peak, each half-way between peaks, or
# beyond the range, or with NaN inputs.
points() {
    awk -v kind="$1" -v count="$count" 'BEGIN {
        srand(20261218)
        low[0] = 0; high[0] = 200; terms[0] = 7
        low[1] = 0; high[1] = 2; terms[1] = 3
        low[2] = 0; high[2] = 2; terms[2] = 3
        low[3] = 0; high[3] = 60; terms[3] = 4
        printf "#define CONTROLLER hockey\nstatic const float points_[][4] PROGMEM = {\n"
        for (n = 0; n < count; ++n) {
            printf "    {"
            for (v = 0; v < 4; ++v) {
                step = (high[v] - low[v]) / (terms[v] - 1)
                k = int(rand() * terms[v])
                if (kind == "random") x = low[v] - step + rand() * (high[v] - low[v] + 2 * step)
                else if (kind == "peaks") x = low[v] + k * step
                else if (kind == "halfway") x = low[v] + (k + 0.5) * step
                else if (kind == "beyond") x = rand() < 0.5 ? low[v] - rand() * 2 * step : high[v] + rand() * 2 * step
                else x = rand() < 0.5 ? "nan" : low[v] + rand() * (high[v] - low[v])
                printf "%s%s", (v ? ", " : ""), (x == "nan" ? "__builtin_nanf(\"\")" : sprintf("%.9ef", x))
            }
            printf "},\n"
        }
        printf "};\n#define POINT_COUNT (sizeof points_ / sizeof points_[0])\n"
    }' > points.h
}

flags="-mmcu=atmega328p -Os -std=c99 -Wall -Wextra -Wdouble-promotion -pedantic -Werror -I."
driver=$source_folder/tests/export/avr_driver.c
# The bytes of the sections avr-size lists, summed: SECTION...
size_of() {
    elf=$1
    shift
    avr-size -A "$elf" | awk -v names=" $* " 'index(names, " " $1 " ") { sum += $2 } END { print sum + 0 }'
}

printf '%-9s %8s %8s %8s %6s\n' points fastest median slowest stack
for kind in random peaks halfway beyond nan; do
    points "$kind"
    # shellcheck disable=SC2086
    avr-gcc $flags -o driver.elf "$driver"
    simavr -m atmega328p -f 16000000 driver.elf 2>&1 | sed 's/\x1b\[[0-9]*m//g; s/\.$//' > uart.txt
    awk '/^A / { print $3 }' uart.txt | sort -n | awk -v kind="$kind" '
        { cycles[NR] = $1 }
        END { printf "%-9s %8d %8d %8d", kind, cycles[1], cycles[int((NR + 1) / 2)], cycles[NR] }'
    awk '/^S / { printf " %6d\n", $2 }' uart.txt
done
# shellcheck disable=SC2086
avr-gcc $flags -DALONE -o alone.elf "$driver"
echo "flash added: $(($(size_of driver.elf .text .data) - $(size_of alone.elf .text .data))) bytes," \
    "RAM added: $(($(size_of driver.elf .data .bss) - $(size_of alone.elf .data .bss))) bytes"
