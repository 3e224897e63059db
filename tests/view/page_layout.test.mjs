// The page as a person sees it in Chromium, at a phone's, a tablet's and a
// desktop's width and printed on A4: every label of every picture stands
// whole inside its picture, however long the axes' values, and none is drawn
// smaller than 9 CSS pixels on a screen, the size of the smallest label at
// full size, or 8 on paper (6 points).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inTab, tableInBrowser, viewPage, writeFullBase } from './browser.mjs';

/// A4's width inside Chromium's default margins of 1 cm, in CSS pixels.
const printed_width = 718;
const smallest_label = { screen: 9, print: 8 };

const pages = [
    { name: 'the_default_axes', options: [] },
    {
        name: 'long_values_running_down',
        options: ['--across', 'Game_Time', '--down', 'Puck_Position', '--range', 'Puck_Position=1000000:1000600'],
    },
    { name: 'long_negative_values_running_down', options: ['--range', 'Game_Time=-123456.789:-123450.001'] },
    {
        name: 'long_values_across_staggered',
        options: ['--across', 'Game_Time', '--down', 'Puck_Position', '--range', 'Game_Time=-123456.789:-123450.001'],
    },
    { name: 'long_output_values', options: ['--range', 'Desired_Position=-123456.789:-123450.001'] },
];
const widths = [420, 900, 1280, 'print'];

let rules;
const table = tableInBrowser((folder) => {
    rules = writeFullBase(folder);
});

/// Every label drawn, with where it stands in its picture and how large it
/// is drawn on the screen.
function labelsDrawn() {
    const labels = [];
    for (const text of document.querySelectorAll('svg text')) {
        if (text.getClientRects().length === 0) {
            continue; // not drawn: on a part of the page that is hidden
        }
        const svg = text.ownerSVGElement;
        const box = text.getBBox();
        const view = svg.viewBox.baseVal;
        const matrix = text.getScreenCTM();
        labels.push({
            text: text.textContent,
            picture: svg.querySelector('title')?.textContent,
            outside: box.x < view.x - 0.5 || box.y < view.y - 0.5 ||
                box.x + box.width > view.x + view.width + 0.5 ||
                box.y + box.height > view.y + view.height + 0.5,
            size: parseFloat(getComputedStyle(text).fontSize) * Math.hypot(matrix.a, matrix.b),
        });
    }
    return labels;
}

for (const row of pages) {
    for (const width of widths) {
        test(`${row.name} at ${width}`, async () => {
            const address = viewPage(table.folder, row.name, row.options, [rules]);
            const labels = await inTab(table.browser, address, (tab) => tab.evaluate(labelsDrawn), async (tab) => {
                if (width === 'print') {
                    await tab.emulateMediaType('print');
                }
                await tab.setViewport({ width: width === 'print' ? printed_width : width, height: 900 });
            });
            assert.ok(labels.length > 100, `only ${labels.length} labels drawn`);
            const shown = (label) => `'${label.text}' in ${label.picture}, ${label.size.toFixed(1)} px`;
            const cut = labels.filter((label) => label.outside).map(shown);
            assert.deepEqual(cut.slice(0, 3), [], `${cut.length} labels stand outside their picture`);
            const least = smallest_label[width === 'print' ? 'print' : 'screen'];
            const small = labels.filter((label) => label.size < least - 0.05).map(shown);
            assert.deepEqual(small.slice(0, 3), [], `${small.length} labels are smaller than ${least} px`);
        });
    }
}
