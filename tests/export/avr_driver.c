/* The float header's driver on an ATmega328P, run in simavr: it evaluates
   each point of points.h with the function CONTROLLER of controller.h and
   prints over the UART, a line each, "A BITS CYCLES": the answer's bits in
   hexadecimal and the cycles the call took, counted by Timer1 at the CPU's
   clock; then "S BYTES", the most stack below main's that any call took, found
   by painting the free RAM first. Built with -DALONE it calls no controller:
   the RAM the driver takes by itself, for avr-size. The test and
   bench/c_header_avr.sh build it. */
#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/pgmspace.h>
#include <avr/sleep.h>

#include "points.h"
#ifndef ALONE
#include "controller.h"
#endif

#define PAINT 0xa5

/* The end of .data and .bss, where the free RAM begins. */
extern unsigned char __heap_start;

static volatile unsigned long overflows;

ISR(TIMER1_OVF_vect) {
    ++overflows;
}

static void put(char byte) {
    while ((UCSR0A & (1 << UDRE0)) == 0) {
    }
    UDR0 = byte;
}

static void put_hexadecimal(unsigned long value) {
    int shift;
    for (shift = 28; shift >= 0; shift -= 4) {
        const unsigned digit = (unsigned)((value >> shift) & 15U);
        put((char)(digit < 10 ? '0' + digit : 'a' + digit - 10));
    }
}

static void put_decimal(unsigned long value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        put(digits[--count]);
    }
}

/* Out of line, so that its frame is below the stack pointer main reads. */
static __attribute__((noinline)) float evaluate(const float* inputs) {
#ifdef ALONE
    return inputs[0];
#else
    return CONTROLLER(inputs[0], inputs[1], inputs[2], inputs[3]);
#endif
}

/* The cycles since Timer1 was cleared, an overflow still pending counted. */
static unsigned long cycles(void) {
    unsigned long count;
    unsigned low;
    cli();
    low = TCNT1;
    count = overflows;
    if ((TIFR1 & (1 << TOV1)) != 0 && low < 32768U) {
        ++count;
    }
    sei();
    return (count << 16) + low;
}

int main(void) {
    union {
        float value;
        unsigned long bits;
    } answer;
    float inputs[4];
    unsigned char* free_ram;
    unsigned char* top;
    unsigned point;
    UBRR0 = 0;
    UCSR0A = 1 << U2X0;
    UCSR0B = 1 << TXEN0;
    UCSR0C = 3 << UCSZ00;
    TCCR1A = 0;
    TCCR1B = 1 << CS10;
    TIMSK1 = 1 << TOIE1;
    sei();
    top = (unsigned char*)SP;
    for (free_ram = &__heap_start; free_ram < top - 16; ++free_ram) {
        *free_ram = PAINT;
    }
    for (point = 0; point < POINT_COUNT; ++point) {
        unsigned long start;
        memcpy_P(inputs, points_[point], sizeof inputs);
        start = cycles();
        answer.value = evaluate(inputs);
        start = cycles() - start;
        put('A');
        put(' ');
        put_hexadecimal(answer.bits);
        put(' ');
        put_decimal(start);
        put('\n');
    }
    for (free_ram = &__heap_start; *free_ram == PAINT; ++free_ram) {
    }
    put('S');
    put(' ');
    put_decimal((unsigned long)(top - free_ram));
    put('\n');
    cli();
    sleep_mode();
    return 0;
}
