// What the browser tests share: Debian's Chromium launched once through
// puppeteer-core, and rule bases written and viewed by the built programs
// in a scratch folder. The programs and the tools come from the environment
// the test command sets.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before } from 'node:test';

function needed(name) {
    const value = process.env[name];
    if (!value) {
        throw new Error(`${name} is not set: run the browser tests through ctest`);
    }
    return value;
}

/// Debian's headless shell, by its absolute path.
function browserPath() {
    for (const name of ['chromium-headless-shell', 'chromium']) {
        try {
            const found = execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
            return realpathSync(found);
        } catch {
            // the next name
        }
    }
    throw new Error('Chromium is missing: install Debian\'s package chromium-headless-shell');
}

export async function launchBrowser() {
    const require = createRequire(join(needed('PUPPETEER_FOLDER'), 'node_modules', '/'));
    const puppeteer = require('puppeteer-core');
    // As root Chromium runs only without its sandbox.
    return puppeteer.launch({
        executablePath: browserPath(),
        headless: 'shell',
        args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars'],
    });
}

/// The browser and a scratch folder for one file's table, launched once
/// before its rows (after `prepare` has written into the folder) and closed
/// after them: `table.browser`, `table.folder`.
export function tableInBrowser(prepare) {
    const table = {};
    before(async () => {
        table.scratch = scratchFolder();
        table.folder = table.scratch.path;
        await prepare(table.folder);
        table.browser = await launchBrowser();
    });
    after(async () => {
        await table.browser?.close();
        table.scratch?.remove();
    });
    return table;
}

/// Opens `address` in a new tab, set up first by `prepare`, hands the tab
/// to `body` and closes it, whatever happens.
export async function inTab(browser, address, body, prepare = async () => {}) {
    const tab = await browser.newPage();
    try {
        await prepare(tab);
        await tab.goto(address);
        return await body(tab);
    } finally {
        await tab.close();
    }
}

/// A scratch folder, removed by `remove`.
export function scratchFolder() {
    const path = mkdtempSync(join(tmpdir(), 'rule_view_browser-'));
    return { path, remove: () => rmSync(path, { recursive: true, force: true }) };
}

/// Passes of rule_writer giving every puck position and possession one
/// conclusion, and one pass that contradicts a third of the base: the full
/// base of the benchmarks.
export function writeFullBase(folder) {
    let session = '';
    for (let puck = 1; puck <= 7; ++puck) {
        for (let possession = 1; possession <= 3; ++possession) {
            session += `rules.txt\n${puck} ${possession} ${1 + ((puck + 2 * possession) % 7)}\nn\ny\n`;
        }
    }
    session += 'rules.txt\n4 2 1\nn\nn\n';
    execFileSync(needed('RULE_WRITER'), [], { cwd: folder, input: session, stdio: ['pipe', 'ignore', 'inherit'] });
    return join(folder, 'rules.txt');
}

/// rule_view's page for `options` and the rule files, written into the
/// folder as NAME.html; its file:// address.
export function viewPage(folder, name, options, files) {
    const page = join(folder, `${name}.html`);
    execFileSync(needed('RULE_VIEW'), [...options, '-o', page, ...files], { stdio: 'inherit' });
    return `file://${page}`;
}

export function writeFile(folder, name, text) {
    const path = join(folder, name);
    writeFileSync(path, text);
    return path;
}
