// Times the live viewer's update on the page of the full base in Debian's
// headless Chromium: each update is an input event on a slider, the
// evaluation, the page's parts redrawn and the layout that follows, as the
// browser does it before the next frame. Needs the built programs and the
// browser tools the test command installs into the build folder.
// usage: node bench/live_viewer_speed.mjs [BUILD_FOLDER] [UPDATES]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const build = resolve(process.argv[2] ?? 'build');
const updates = Number(process.argv[3] ?? 500);
const require = createRequire(join(build, 'browser_tools', 'node_modules', '/'));
const puppeteer = require('puppeteer-core');
const folder = mkdtempSync(join(tmpdir(), 'live_viewer_speed-'));
try {
    const bench = new URL('.', import.meta.url).pathname;
    execFileSync('sh', ['-c', `. "${bench}full_base.sh" && write_full_base "${build}"`], { cwd: folder });
    const page = join(folder, 'page.html');
    execFileSync(join(build, 'rule_view'), ['-o', page, join(folder, 'rules.txt')]);
    const browserPath = execFileSync('sh', ['-c', 'readlink -f "$(command -v chromium-headless-shell)"'])
        .toString().trim();
    const browser = await puppeteer.launch({ executablePath: browserPath, headless: 'shell', args: ['--no-sandbox'] });
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1280, height: 900 });
    await tab.goto(`file://${page}`);
    // Each point is updated to five times in a row: the best of the five is
    // the update's own cost, what other work on the machine leaves out.
    const times = await tab.evaluate((updates) => {
        const sliders = ['Puck_Position', 'Game_Time'].map((name) => document.getElementById(`live-${name}-slider`));
        const each = [];
        const best = [];
        for (let update = 0; update < updates; ++update) {
            const slider = sliders[update % 2];
            const value = String(Number(slider.min) + ((update * 0.37) % 1) * (Number(slider.max) - Number(slider.min)));
            let least = Infinity;
            for (let repeat = 0; repeat < 5; ++repeat) {
                const start = performance.now();
                slider.value = value;
                slider.dispatchEvent(new Event('input'));
                document.body.getBoundingClientRect(); // the layout the change needs
                const time = performance.now() - start;
                least = Math.min(least, time);
                if (repeat === 0) {
                    each.push(time);
                }
            }
            best.push(least);
        }
        const sorted = (list) => list.sort((a, b) => a - b);
        return { each: sorted(each), best: sorted(best) };
    }, updates);
    await browser.close();
    const at = (list, fraction) => list[Math.min(list.length - 1, Math.floor(fraction * list.length))].toFixed(2);
    const line = (list) => `median ${at(list, 0.5)} ms, 95th percentile ${at(list, 0.95)} ms, most ${at(list, 1)} ms`;
    console.log(`page: ${statSync(page).size} bytes; ${updates} points on the full base (one frame: 16 ms)`);
    console.log(`an update, first try:     ${line(times.each)}`);
    console.log(`an update, best of five:  ${line(times.best)}`);
} finally {
    rmSync(folder, { recursive: true, force: true });
}
