#!/bin/sh
# Builds the Arduino sketch of the README's section on small machines,
# exactly as printed there, with the header rule_export writes as the README
# says, by avr-g++ for the Uno's ATmega328P with every warning an error and
# no promotion to double, against a stand-in for the few names of the
# Arduino core and its Servo library it uses.
# Usage: readme_arduino_example.sh README RULE_WRITER RULE_EXPORT
set -u
readme=$1 writer=$2 exporter=$3
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d) || exit 1
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
sh "$here/readme_block.sh" "$readme" steer.ino 'void loop' > steer.cpp || exit 1
command -v avr-g++ > /dev/null || {
    echo "avr-g++ is missing: install Debian's gcc-avr and avr-libc" >&2
    exit 1
}
cat > Arduino.h <<'END'
#define A0 14
int analogRead(unsigned char pin);
void delay(unsigned long milliseconds);
END
cat > Servo.h <<'END'
class Servo {
public:
    unsigned char attach(int pin);
    void write(int angle);
};
END
printf 'rules.txt\n2 1 4\nn\ny\nrules.txt\n7 3 7\nn\nn\n' | "$writer" > /dev/null &&
    "$exporter" --number float --name hockey --clamp --default 0 \
        --range=Puck_Position=0:200 --range=Game_Time=0:60 \
        --range=Desired_Position=-100:100 -o hockey.h rules.txt || exit 1
# As the Arduino's tools build a sketch: C++11, for size, Arduino.h first.
avr-g++ -mmcu=atmega328p -Os -std=c++11 -Wall -Wextra -Wdouble-promotion \
    -pedantic -Werror -I. -include Arduino.h -c -o steer.o steer.cpp
