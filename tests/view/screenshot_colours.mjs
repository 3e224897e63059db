// Checks that a screenshot of the page shows its control surfaces.
//
// usage: node screenshot_colours.mjs PAGE.html SHOT.png --surface N [--hatch N]
//
// Counts the pixels painted in the colours of the surfaces' paths (taken from
// the page, leaving out the colours the coverage map also uses) and those of
// the "no rule fires" hatch, and fails when there are fewer than asked. The
// PNG is decoded here with zlib alone, in Node rather than Python: undoing a
// screenshot's filters byte by byte took Python seconds a picture.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

const HATCH = 0xd9d9d9;
const usage = 'usage: node screenshot_colours.mjs PAGE.html SHOT.png --surface N [--hatch N]';

function fail(message) {
    process.stderr.write(`${message}\n`);
    process.exit(1);
}

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// What each of the five filters predicts a byte from: the byte to its left,
// the one above it, and the one above that left one.
const predictors = [
    () => 0,
    (left) => left,
    (left, up) => up,
    (left, up) => (left + up) >> 1,
    paeth,
];

/// The image as { width, height, channels, pixels }: its rows unfiltered,
/// one after another.
function readPng(path) {
    const data = readFileSync(path);
    if (!data.subarray(0, 8).equals(Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'))) {
        fail(`${path}: not a PNG`);
    }
    let width = 0;
    let height = 0;
    let channels = 0;
    const compressed = [];
    for (let at = 8; at < data.length;) {
        const length = data.readUInt32BE(at);
        const kind = data.toString('latin1', at + 4, at + 8);
        const body = data.subarray(at + 8, at + 8 + length);
        at += 12 + length;
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace) {
                fail(`${path}: a PNG this check does not read`);
            }
            channels = colour === 2 ? 3 : 4;
        } else if (kind === 'IDAT') {
            compressed.push(body);
        }
    }
    const raw = inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    const pixels = new Uint8Array(stride * height);
    for (let row = 0; row < height; ++row) {
        const kind = raw[row * (stride + 1)];
        const line = raw.subarray(row * (stride + 1) + 1, (row + 1) * (stride + 1));
        const at = row * stride;
        const predict = predictors[kind];
        if (predict === undefined) {
            fail(`${path}: row ${row} has no filter ${kind}`);
        }
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? pixels[at + i - channels] : 0;
            const up = row > 0 ? pixels[at - stride + i] : 0;
            const corner = row > 0 && i >= channels ? pixels[at - stride + i - channels] : 0;
            pixels[at + i] = (line[i] + predict(left, up, corner)) & 255;
        }
    }
    return { width, height, channels, pixels };
}

function colours(page, element) {
    const pattern = new RegExp(`<${element}\\b[^>]*?fill=['"]#([0-9a-f]{6})['"]`, 'g');
    return new Set([...page.matchAll(pattern)].map((found) => parseInt(found[1], 16)));
}

function options(argv) {
    const [page, shot, ...rest] = argv;
    const given = { surface: undefined, hatch: 0 };
    for (let at = 0; at < rest.length; at += 2) {
        const name = rest[at].replace(/^--/, '');
        if (!(name in given) || !/^\d+$/.test(rest[at + 1] ?? '')) {
            fail(usage);
        }
        given[name] = Number(rest[at + 1]);
    }
    if (page === undefined || shot === undefined || given.surface === undefined) {
        fail(usage);
    }
    return { page, shot, ...given };
}

const asked = options(process.argv.slice(2));
const page = readFileSync(asked.page, 'utf-8');
const rects = colours(page, 'rect');
const surface = [...colours(page, 'path')].filter((colour) => !rects.has(colour));
const { width, height, channels, pixels } = readPng(asked.shot);
const counts = new Map();
for (let at = 0; at < width * height * channels; at += channels) {
    const pixel = (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    counts.set(pixel, (counts.get(pixel) ?? 0) + 1);
}
const surfacePixels = surface.reduce((sum, colour) => sum + (counts.get(colour) ?? 0), 0);
const shown = surface.filter((colour) => counts.has(colour)).length;
const hatchPixels = counts.get(HATCH) ?? 0;
console.log(`${asked.shot}: ${surfacePixels} pixels in ${shown} of the surfaces' ` +
    `${surface.length} colours, ${hatchPixels} of the hatch`);
if (surfacePixels < asked.surface || hatchPixels < asked.hatch) {
    fail(`${asked.shot}: the pictures are missing: wanted at least ${asked.surface} ` +
        `pixels of the surfaces and ${asked.hatch} of the hatch`);
}
