// The browser edition's benchmark (bash scripts/test-web --bench): the figures of its speed in
// Chromium against the native runner on the same machine. It prints them and decides nothing
// about them; it only checks that each figure was measured on a world that ran.
//   page load to ready   navigation start to the run's first paint, median of several loads
//   new world            run.randomize + run.newWorld in the page, mean of many
//   time-lapse           ticks/s and repaints/s of the page's time-lapse ("Zeitraffer"), plain
//                        and with trails, against the native runner over the same ticks and
//                        the desktop window's time-lapse in the same scenario (its own ticks;
//                        build/bench/wimmelfeld-timelapse-bench, when built)
//   plain ticks          run.stepUnrecorded in the page, without painting, against native
//   history at 1 500 rows seed 7 after 600 000 ticks, the history shown: the rows handed over
//                        (the module's PageHistory, or where a page has none its history's
//                        JSON), the chart's whole update (app.showHistory) and, where the page
//                        reports them (stats.chart), its parts: the lines read, their gaps
//                        made as uPlot takes them, uPlot's drawing; medians of many
import { expect, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { openPage, openSimulation, repoRoot, runNative, siteDir } from './helpers.js';

const Seed = 7;
// Seed 7's beasts die out near tick 5.6 M, after which a tick costs next to nothing: a few
// seconds keep both time-lapses in the populated world (the desktop's at 1.3 M ticks/s).
const LapseSeconds = 3;
const Loads = 5;
const NewWorlds = 100;
const SettleTicks = 20000;
// 600 000 ticks keep 1 500 rows (every 400th tick) and the one measured now.
const HistoryTicks = 600000;
const HistoryRepeats = 30;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The native runner's seconds for Ticks ticks of Seed (its whole run, start included).
function nativeSeconds(ticks) {
    const begin = process.hrtime.bigint();
    runNative(['--seed', String(Seed), '--ticks', String(ticks), '--every', String(ticks)]);
    return Number(process.hrtime.bigint() - begin) / 1e9;
}

const nativeTicksPerSecond = (ticks) => ticks / nativeSeconds(ticks);

// The desktop window's own time-lapse, on Qt's offscreen platform, in the same scenario
// (bench/TimeLapseBench.cpp): its ticks/s and frames/s, or null when it is not built.
function nativeTimeLapse(trails, seconds) {
    const bench = process.env.WIMMELFELD_TIMELAPSE_BENCH ||
        path.join(repoRoot, 'build', 'bench', 'wimmelfeld-timelapse-bench');
    if (!fs.existsSync(bench))
        return null;
    const args = ['--seconds', String(seconds), ...(trails ? ['--trails'] : [])];
    const out = execFileSync(bench, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } }).toString();
    return {
        ticksPerSecond: Number(/= ([0-9.]+) ticks\/s/.exec(out)[1]),
        framesPerSecond: Number(/= ([0-9.]+) frames\/s/.exec(out)[1]),
        population: Number(/population at the end ([0-9]+)/.exec(out)[1]),
    };
}

// The page's time-lapse over Seconds, in the desktop benchmark's scenario: seed 7, a world
// settled by 20 000 ticks, the speed bar at its right end; with the trails or without.
async function timeLapse(page, trails, seconds) {
    await openSimulation(page, `?seed=${Seed}`);
    await page.getByRole('button', { name: 'Neu', exact: true }).click();
    await page.locator('#ScrollBar1').fill('200');
    await page.evaluate((ticks) => window.wimmelfeld.run.stepUnrecorded(ticks), SettleTicks);
    await page.keyboard.press('F3');
    if (trails)
        await page.keyboard.press('F6');
    const sample = () => page.evaluate(() => ({
        at: performance.now(),
        ticks: window.wimmelfeld.run.ticks(),
        paints: window.wimmelfeld.stats.paints,
        population: window.wimmelfeld.run.population(),
    }));
    await page.getByRole('button', { name: 'Weiter', exact: true }).click();
    const start = await sample();
    await page.waitForTimeout(seconds * 1000);
    const end = await sample();
    await page.getByRole('button', { name: 'Pause', exact: true }).click();
    const elapsed = (end.at - start.at) / 1000;
    return {
        ticks: end.ticks - start.ticks,
        ticksPerSecond: (end.ticks - start.ticks) / elapsed,
        paintsPerSecond: (end.paints - start.paints) / elapsed,
        population: end.population,
    };
}

// The history's figures at 1 500 rows, in milliseconds: {rows, handover, update, parts: the
// page's own {handover, lines, drawn}, or null}.
async function historyUpdate(page) {
    await openSimulation(page, `?seed=${Seed}`);
    await page.getByRole('button', { name: 'Neu', exact: true }).click();
    await page.evaluate((ticks) => window.wimmelfeld.run.stepUnrecorded(ticks), HistoryTicks);
    await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
    return page.evaluate((repeats) => {
        const { Module, run, app } = window.wimmelfeld;
        const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
        const handover = [];
        const update = [];
        const parts = { handover: [], lines: [], drawn: [] };
        let rows = 0;
        for (let i = 0; i < repeats; ++i) {
            let begin = performance.now();
            if (Module.PageHistory) {
                // A fresh reader each time, which finds every row new.
                const history = new Module.PageHistory();
                history.update(run, false, false, 150);
                rows = history.columns().rows;
                handover.push(performance.now() - begin);
                history.delete();
            } else {
                rows = JSON.parse(run.historyJson()).rows.length;
                handover.push(performance.now() - begin);
            }
            begin = performance.now();
            app.showHistory(); // draws the chart anew, whatever changed
            update.push(performance.now() - begin);
            const chart = window.wimmelfeld.stats.chart;
            if (chart) for (const part of Object.keys(parts)) parts[part].push(chart[part]);
        }
        const partMedians = parts.lines.length === 0 ? null :
            Object.fromEntries(Object.entries(parts).map(([part, values]) => [part, median(values)]));
        return { rows, handover: median(handover), update: median(update), parts: partMedians };
    }, HistoryRepeats);
}

function siteSize() {
    const files = fs.readdirSync(siteDir).map((name) => [name, fs.statSync(path.join(siteDir, name)).size]);
    return { total: files.reduce((sum, [, size]) => sum + size, 0), files: Object.fromEntries(files) };
}

test('the browser edition\'s figures', async ({ page }) => {
    test.setTimeout(180_000);
    const figures = [];
    const note = (what, value, unit) => figures.push(`${what.padEnd(44)} ${value.padStart(12)} ${unit}`);

    const ready = [];
    for (let i = 0; i < Loads; ++i) {
        await openPage(page, `?seed=${Seed}`);
        ready.push(await page.evaluate(() => window.wimmelfeld.readyAt));
    }
    note('page load to ready (median)', median(ready).toFixed(0), 'ms');

    const newWorld = await page.evaluate((count) => {
        const { run } = window.wimmelfeld;
        const begin = performance.now();
        for (let i = 0; i < count; ++i) {
            run.randomize(i);
            run.newWorld();
        }
        return { ms: (performance.now() - begin) / count, population: run.population() };
    }, NewWorlds);
    expect(newWorld.population).toBe(20);
    note('new world (mean)', newWorld.ms.toFixed(2), 'ms');

    const plain = await page.evaluate((seed) => {
        const { run } = window.wimmelfeld;
        run.randomize(seed);
        run.newWorld();
        const begin = performance.now();
        const ticks = run.stepUnrecorded(200000);
        return { ticks, seconds: (performance.now() - begin) / 1000 };
    }, Seed);
    expect(plain.ticks).toBe(200000);
    const nativePlain = nativeTicksPerSecond(plain.ticks);
    note('plain ticks in the page (no painting)', (plain.ticks / plain.seconds).toFixed(0), 'ticks/s');
    note('native runner, the same ticks', nativePlain.toFixed(0), 'ticks/s');
    note('  page / native', ((100 * plain.ticks) / plain.seconds / nativePlain).toFixed(0), '%');

    for (const trails of [false, true]) {
        const name = trails ? 'time-lapse with trails' : 'time-lapse';
        const lapse = await timeLapse(page, trails, LapseSeconds);
        expect(lapse.ticks).toBeGreaterThan(0);
        expect(lapse.population).toBeGreaterThan(0);
        note(`${name} in the page: ticks`, lapse.ticksPerSecond.toFixed(0), 'ticks/s');
        note(`${name} in the page: repaints`, lapse.paintsPerSecond.toFixed(1), '/s');
        // The runner over the very ticks the page ran: its time for all of them less its time
        // for the settling ticks before.
        const first = nativeSeconds(SettleTicks);
        const through = nativeSeconds(SettleTicks + lapse.ticks);
        const runner = lapse.ticks / (through - first);
        note(`native runner over the same ${lapse.ticks} ticks`, runner.toFixed(0), 'ticks/s');
        note(`  page / runner`, ((100 * lapse.ticksPerSecond) / runner).toFixed(0), '%');
        const desktop = nativeTimeLapse(trails, LapseSeconds);
        if (desktop === null) {
            note(`${name} in the desktop window`, 'not built', '(build/bench/wimmelfeld-timelapse-bench)');
        } else {
            expect(desktop.population).toBeGreaterThan(0);
            note(`${name} in the desktop window: ticks`, desktop.ticksPerSecond.toFixed(0), 'ticks/s');
            note(`${name} in the desktop window: frames`, desktop.framesPerSecond.toFixed(1), '/s');
            note(`  page / desktop`, ((100 * lapse.ticksPerSecond) / desktop.ticksPerSecond).toFixed(0), '%');
        }
    }

    const history = await historyUpdate(page);
    expect(history.rows).toBe(1501);
    note(`history: ${history.rows} rows handed over (median)`, history.handover.toFixed(2), 'ms');
    note(`history: the chart's update at ${history.rows} rows`, history.update.toFixed(2), 'ms');
    if (history.parts) {
        note('  the lines read (PageHistory)', history.parts.handover.toFixed(2), 'ms');
        note('  their gaps made as uPlot takes them', history.parts.lines.toFixed(2), 'ms');
        note('  uPlot\'s drawing', history.parts.drawn.toFixed(2), 'ms');
    }

    const size = siteSize();
    note('site size (build-web/site)', String(size.total), 'bytes');
    for (const [name, bytes] of Object.entries(size.files))
        note(`  ${name}`, String(bytes), 'bytes');

    const text = figures.join('\n');
    console.log(`\nBrowser edition, Chromium ${page.context().browser().version()}:\n${text}\n`);
    test.info().annotations.push({ type: 'figures', description: text });
});
