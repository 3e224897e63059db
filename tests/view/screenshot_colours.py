"""Checks that a screenshot of the page shows its control surfaces.

usage: screenshot_colours.py PAGE.html SHOT.png --surface N [--hatch N]

Counts the pixels painted in the colours of the surfaces' paths (taken from
the page, leaving out the colours the coverage map also uses) and those of
the "no rule fires" hatch, and fails when there are fewer than asked. The
PNG is decoded here with zlib alone.
"""
import argparse
import re
import struct
import sys
import zlib

HATCH = (0xD9, 0xD9, 0xD9)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(path):
    """The image as (width, channels, rows of bytes)."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    at, compressed = 8, b''
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: a PNG this check does not read')
        elif kind == b'IDAT':
            compressed += body
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(compressed), width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((x + y) & 255 for x, y in zip(line, previous))
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                corner = previous[i - channels] if i >= channels else 0
                line[i] = (line[i] + paeth(left, previous[i], corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, channels, rows


def colours(page, element):
    found = re.findall(r'<' + element + r'\b[^>]*?fill=[\'"]#([0-9a-f]{6})[\'"]', page)
    return {tuple(bytes.fromhex(colour)) for colour in found}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('page')
    parser.add_argument('shot')
    parser.add_argument('--surface', type=int, required=True)
    parser.add_argument('--hatch', type=int, default=0)
    arguments = parser.parse_args()
    page = open(arguments.page, encoding='utf-8').read()
    surface = colours(page, 'path') - colours(page, 'rect')
    width, channels, rows = read_png(arguments.shot)
    counts = {}
    for row in rows:
        for at in range(0, width * channels, channels):
            pixel = tuple(row[at:at + 3])
            counts[pixel] = counts.get(pixel, 0) + 1
    surface_pixels = sum(counts.get(colour, 0) for colour in surface)
    shown = sum(1 for colour in surface if counts.get(colour, 0) > 0)
    hatch_pixels = counts.get(HATCH, 0)
    print(f'{arguments.shot}: {surface_pixels} pixels in {shown} of the surfaces\' '
          f'{len(surface)} colours, {hatch_pixels} of the hatch')
    failed = surface_pixels < arguments.surface or hatch_pixels < arguments.hatch
    if failed:
        sys.exit(f'{arguments.shot}: the pictures are missing: wanted at least '
                 f'{arguments.surface} pixels of the surfaces and {arguments.hatch} '
                 'of the hatch')


main()
