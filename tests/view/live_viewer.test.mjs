// The live viewer in Chromium, held to rule_eval: points entered by typing,
// one by the keyboard on a slider and one by a click in a panel, each with
// rule_eval's answer within 1e-9, and as rule_eval --explain gives them the
// terms that hold with their degrees, the rules that fire at their
// strengths and places, and where none fires, its reasons. Then
// the page without a script, and the page's size.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { statSync } from 'node:fs';
import { test } from 'node:test';
import { inTab, tableInBrowser, viewPage, writeFile, writeFullBase } from './browser.mjs';

const inputs = ['Puck_Position', 'Possession', 'Game_Score', 'Game_Time'];

/// The pages the rows open: the full base as it stands, the same with other
/// ranges and a conflict kept, or clamped with a default, and two rules,
/// which leave most situations without one, with and without a default.
const pages = {
    full: { options: [], files: () => [fullBase] },
    ranged: {
        options: ['--range', 'Puck_Position=0:200', '--range', 'Desired_Position=-1:1', '--keep', 'last'],
        files: () => [fullBase],
    },
    partial: { options: [], files: () => [partialBase] },
    clamped: { options: ['--clamp', '--default', '-1'], files: () => [fullBase] },
    defaulted: { options: ['--default', '2.5'], files: () => [partialBase] },
};

const rows = [
    { name: 'a_peak', page: 'full', typed: ['1', '0', '0', '0'] },
    { name: 'half_way_on_two_inputs', page: 'full', typed: ['1.5', '0', '1', '0.5'] },
    { name: 'a_millionth_off_a_peak', page: 'full', typed: ['2.000001', '1', '0', '3'] },
    { name: 'the_low_ends', page: 'full', typed: ['0', '0', '0', '0'] },
    { name: 'the_high_ends', page: 'full', typed: ['6', '2', '2', '3'] },
    { name: 'beyond_the_range', page: 'full', typed: ['7.5', '0', '0', '0'], none: true },
    { name: 'no_rule_for_the_situations', page: 'partial', typed: ['3', '1', '1', '2.5'], none: true },
    { name: 'other_ranges_and_a_kept_conflict', page: 'ranged', typed: ['100', '1', '1.25', '2.5'] },
    { name: 'beyond_the_range_clamped', page: 'clamped', typed: ['7.5', '0', '-3', '1.5'] },
    { name: 'no_rule_answers_the_default', page: 'defaulted', typed: ['3', '1', '1', '2.5'], none: true },
    {
        name: 'the_keyboard_on_a_slider',
        page: 'full',
        typed: ['3.3', '1', '1', '0'],
        slider: ['Game_Time', 'ArrowRight', 3],
        point: ['3.3', '1', '1', '0.3'],
    },
    // The fifth panel holds Possession NEU and Game_Score TIE; the cell
    // under the pointer is the 23rd across and the 19th down.
    { name: 'a_click_in_a_panel', page: 'full', click: { panel: 4, across: 0.37, down: 0.61 }, point: ['2.2', '1', '1', '1.8'] },
];

let fullBase;
let partialBase;
const table = tableInBrowser((folder) => {
    fullBase = writeFullBase(folder);
    partialBase = writeFile(folder, 'partial.txt', [
        'RULE 0: IF (Puck_Position IS NEU) AND (Possession IS NEU) AND (Game_Score IS TIE) AND (Game_Time IS 2ND) THEN (Desired_Position IS ONEU);',
        'RULE 1: IF (Puck_Position IS SDEF) AND (Possession IS OWN) AND (Game_Score IS BEH) AND (Game_Time IS 1ST) THEN (Desired_Position IS NEU);',
        '',
    ].join('\n'));
    for (const [name, page] of Object.entries(pages)) {
        page.address = viewPage(folder, name, page.options, page.files());
    }
});

async function typeInto(page, name, text) {
    await page.focus(`input[name=${name}]`);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.type(text);
}

/// Clicks at a fraction of the way across and down the cells of a panel.
async function clickInPanel(page, { panel, across, down }) {
    const at = await page.evaluate((panel, across, down) => {
        const svg = document.querySelector(`svg[data-panel='${panel}']`);
        svg.scrollIntoView({ block: 'center' });
        const surface = JSON.parse(document.getElementById('live-data').textContent).surface;
        const point = svg.createSVGPoint();
        point.x = surface.left + across * surface.acrossSteps.length * surface.cellWidth;
        point.y = surface.top + down * surface.downSteps.length * surface.cellHeight;
        const screen = point.matrixTransform(svg.getScreenCTM());
        return { x: screen.x, y: screen.y };
    }, panel, across, down);
    await page.mouse.click(at.x, at.y);
}

/// What the page shows: the point, the answer, each firing rule's place and
/// strength, and the account of the rules.
function shown() {
    const answer = document.getElementById('answer');
    return {
        point: ['Puck_Position', 'Possession', 'Game_Score', 'Game_Time']
            .map((name) => document.querySelector(`input[name=${name}]`).value),
        answer: answer.getAttribute('data-value'),
        rules: [...document.querySelectorAll('#live [data-rule]')]
            .map((rule) => [rule.getAttribute('data-rule'), rule.getAttribute('data-strength')]),
        account: document.getElementById('live-rules').textContent,
        held: [...document.querySelectorAll('.live-held')].map((line) => line.textContent),
    };
}

/// rule_eval --explain at the point, under the page's options.
function explained(options, files, point) {
    const text = execFileSync(process.env.RULE_EVAL, ['--explain', ...options, '--at', point.join(','), ...files])
        .toString();
    const rules = [];
    for (const [, strength, places] of text.matchAll(/^ {4}\S+ \S+ \S+ \S+ -> \S+, strength (\S+): (.*)$/gm)) {
        for (const place of places.split(' ').filter((word) => /:\d+$/.test(word))) {
            rules.push([place, strength]);
        }
    }
    const none = text.match(/^ {2}No rule fires: (.*)\n((?: {4}.*\n)*)/m);
    return {
        held: [...text.matchAll(/^ {2}((?:Puck_Position|Possession|Game_Score|Game_Time) .*)$/gm)]
            .map((line) => line[1]),
        answer: text.match(/^ {2}Desired_Position: (\S+)/m)[1],
        rules,
        reasons: none ? [none[1], ...none[2].split('\n').map((line) => line.trim()).filter(Boolean)] : [],
    };
}

function assertClose(actual, expected, what) {
    if (expected === 'nan') {
        assert.equal(actual, 'nan', what);
        return;
    }
    const difference = Math.abs(Number(actual) - Number(expected));
    assert.ok(difference <= 1e-9, `${what}: ${actual} where rule_eval gives ${expected}`);
}

function sortedByPlace(rules) {
    return [...rules].sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : Number(a[1]) - Number(b[1])));
}

/// Enters the row's point as the row says: typed, then the keys on a
/// slider, or a click in a panel.
async function enter(tab, row) {
    for (const [place, text] of (row.typed ?? []).entries()) {
        await typeInto(tab, inputs[place], text);
    }
    if (row.slider) {
        const [name, key, times] = row.slider;
        await tab.focus(`#live-${name}-slider`);
        for (let press = 0; press < times; ++press) {
            await tab.keyboard.press(key);
        }
    }
    if (row.click) {
        await clickInPanel(tab, row.click);
    }
    return tab.evaluate(shown);
}

for (const row of rows) {
    test(row.name, async () => {
        const { address, options, files } = pages[row.page];
        const seen = await inTab(table.browser, address, (tab) => enter(tab, row),
            (tab) => tab.setViewport({ width: 1280, height: 900 }));
        assert.deepEqual(seen.point.map(Number), (row.point ?? row.typed).map(Number), 'the point');
        const expected = explained(options, files(), seen.point);
        assertClose(seen.answer, expected.answer, `the answer at ${seen.point}`);
        const rules = sortedByPlace(seen.rules);
        const wanted = sortedByPlace(expected.rules);
        assert.deepEqual(rules.map((rule) => rule[0]), wanted.map((rule) => rule[0]), `the rules that fire at ${seen.point}`);
        rules.forEach((rule, index) => assertClose(rule[1], wanted[index][1], `the strength of ${rule[0]}`));
        assert.deepEqual(seen.held, expected.held, 'the terms that hold');
        assert.equal(expected.reasons.length > 0, row.none === true, `whether a rule fires at ${seen.point}`);
        for (const reason of expected.reasons) {
            assert.ok(seen.account.includes(reason), `the page does not say '${reason}' at ${seen.point}`);
        }
    });
}

test('the_controls_are_labelled_and_the_answer_is_announced', () => inTab(table.browser, pages.full.address, async (tab) => {
    const unlabelled = await tab.$$eval('#live input', (fields) => fields
        .filter((field) => field.labels.length === 0 && !field.getAttribute('aria-label'))
        .map((field) => field.outerHTML));
    assert.deepEqual(unlabelled, []);
    assert.equal(await tab.$eval('#answer', (answer) => answer.getAttribute('aria-live')), 'polite');
    assert.equal(await tab.$$eval('svg[data-across=Puck_Position][data-down=Game_Time]', (panels) => panels.length), 9);
}));

test('without_a_script_the_page_reads_as_before', () => inTab(table.browser, pages.full.address, async (tab) => {
    assert.equal(await tab.$eval('#live', (live) => live.getClientRects().length), 0, 'the live section shows');
    assert.equal(await tab.$$eval('svg[data-panel]', (panels) => panels.length), 9);
    assert.ok(statSync(new URL(pages.full.address)).size <= 2 * 1024 * 1024, 'the page is over 2 MiB');
}, (tab) => tab.setJavaScriptEnabled(false)));
