// No work lost: a world whose beasts all die pauses and says so; the leave warning while ticks
// are unsaved; the world kept in the browser's storage and offered again at the next visit.
import { expect, test } from '@playwright/test';

import { openSimulation } from './helpers.js';

const timer = (page) => page.evaluate(() => ({ ...window.wimmelfeld.timer() }));
const button = (page, name) => page.getByRole('button', { name, exact: true });
const ticks = (page) => page.evaluate(() => Number(window.wimmelfeld.run.ticksText()));

// Without energy from food every beast of seed 7 starves within a few thousand ticks: the tick
// the last one dies, found on a second run of the same world stepped tick by tick.
async function starvingWorld(page) {
    return page.evaluate(() => {
        const { Module, run } = window.wimmelfeld;
        const probe = new Module.WebRun();
        for (const r of [run, probe]) {
            if (r.setConditions('food-energy=0') !== '') throw new Error('food-energy=0 refused');
            r.randomize(7);
        }
        probe.newWorld();
        let tick = 0;
        while (probe.population() > 0 && tick < 100000) tick += probe.step(1);
        probe.delete();
        return tick;
    });
}

// The tick grouped as the page shows it, by thousands with narrow no-break spaces.
const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202f');

test.describe('extinction', () => {
    const cases = [
        // The timer's ticks: the world stepped to two ticks before the end, "Weiter" runs them.
        { name: 'by the timer', before: 2, timeLapse: false },
        // The time-lapse from the world's start: its frame ends at the tick the last beast died.
        { name: 'in the time-lapse', before: null, timeLapse: true },
    ];
    for (const c of cases) {
        test(`${c.name} pauses the run and says so, with what to do`, async ({ page }) => {
            await openSimulation(page, '?seed=7');
            const end = await starvingWorld(page);
            expect(end).toBeGreaterThan(100);
            await button(page, 'Neu').click();
            await expect(page.locator('#Edit1')).toHaveValue('20');
            if (c.before !== null)
                await page.evaluate((n) => window.wimmelfeld.run.step(n), end - c.before);
            await button(page, 'Weiter').click();
            if (c.timeLapse)
                await page.keyboard.press('F3');
            await expect.poll(async () => (await timer(page)).on).toBe(false);
            expect(await ticks(page)).toBe(end);
            expect((await timer(page)).timeLapse).toBe(false);
            // Paused as "Pause" leaves it: "Weiter" seen, the hint back.
            await expect(button(page, 'Weiter')).toBeVisible();
            await expect(page.locator('#Memo1')).toBeVisible();
            await expect(page.locator('#Message')).toHaveText(
                `Alle Tiere sind ausgestorben (Takt ${grouped(end)}). ` +
                '„Neu“ macht eine neue Welt, „Welt laden“ im Verlauf holt eine gespeicherte.');
            // "Weiter" runs the empty world on, food alone, without stopping again at once.
            await button(page, 'Weiter').click();
            await expect.poll(() => ticks(page)).toBeGreaterThan(end + 3);
            expect((await timer(page)).on).toBe(true);
            // "Neu" makes a world and clears the sentence.
            await button(page, 'Neu').click();
            await expect(page.locator('#Message')).toBeHidden();
        });
    }
});

// The page hidden, as when its tab is left or the browser goes to the background.
async function hide(page) {
    await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
}
const unsaved = (page) => page.evaluate(() => window.wimmelfeld.run.unsaved());
const worldBytes = (page) => page.evaluate(() => Array.from(window.wimmelfeld.run.saveWorld()));

test.describe('the leave warning', () => {
    const cases = [
        { name: 'ticks run since "Neu"', ticks: 500, save: false, warns: true },
        { name: 'a world only made', ticks: 0, save: false, warns: false },
        { name: 'the world saved with "Welt speichern"', ticks: 500, save: true, warns: false },
    ];
    for (const c of cases) {
        test(`${c.warns ? 'comes' : 'does not come'} with ${c.name}`, async ({ page }) => {
            await openSimulation(page, '?seed=7');
            await button(page, 'Neu').click();
            await page.evaluate((n) => window.wimmelfeld.run.step(n), c.ticks);
            if (c.save) {
                await button(page, 'Verlauf').click();
                const download = page.waitForEvent('download');
                await page.getByRole('button', { name: 'Welt speichern …' }).click();
                await download;
            }
            const dialogs = [];
            page.on('dialog', (dialog) => {
                dialogs.push(dialog.type());
                dialog.accept();
            });
            const closed = page.waitForEvent('close');
            await page.close({ runBeforeUnload: true });
            await closed;
            expect(dialogs).toEqual(c.warns ? ['beforeunload'] : []);
        });
    }
});

test.describe('the kept world', () => {
    test('is kept while running and when hidden, and "Weitermachen" brings it back exactly', async ({ page }) => {
        await openSimulation(page, '?seed=7');
        await page.evaluate(() => window.wimmelfeld.keep.setInterval(20));
        await button(page, 'Neu').click();
        await button(page, 'Weiter').click();
        // Kept while it runs, by the page's clock.
        await expect.poll(async () => page.evaluate(async () =>
            Number((await window.wimmelfeld.keep.kept())?.ticks ?? 0))).toBeGreaterThan(0);
        await button(page, 'Pause').click();
        await page.evaluate((n) => window.wimmelfeld.run.step(n), 1234);
        expect(await unsaved(page)).toBe(true);
        await hide(page);
        await expect.poll(() => unsaved(page)).toBe(false);
        const ticksKept = await ticks(page);
        const bytes = await worldBytes(page);

        await page.reload(); // nothing is lost: no leave warning stops it
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        const offer = page.locator('#Kept');
        await expect(offer).toContainText(`Startzahl 7, Takt ${ticksKept}`);
        expect(await ticks(page)).toBe(0);
        await button(page, 'Weitermachen').click();
        await expect(offer).toHaveCount(0);
        await expect(page.locator('#Panel3')).toBeHidden(); // the field, not the information page
        expect(await ticks(page)).toBe(ticksKept);
        expect(await worldBytes(page)).toEqual(bytes);
        // It waits for "Weiter", as a loaded world does, and nothing is unsaved.
        await expect(button(page, 'Weiter')).toBeVisible();
        expect(await unsaved(page)).toBe(false);
    });

    test('"Neu beginnen" leaves the page as a first visit has it', async ({ page }) => {
        await openSimulation(page, '?seed=7');
        await button(page, 'Neu').click();
        await page.evaluate(() => window.wimmelfeld.run.step(300));
        await hide(page);
        await expect.poll(() => unsaved(page)).toBe(false);
        await page.reload();
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        await button(page, 'Neu beginnen').click();
        await expect(page.locator('#Kept')).toHaveCount(0);
        await expect(page.locator('#Panel3')).toBeVisible();
        expect(await ticks(page)).toBe(0);
    });

    // A storage that refuses (as in a private window or a locked-down browser) or is full.
    const refusals = [
        { name: 'refuses to open', stub: 'open' },
        { name: 'is full', stub: 'quota' },
    ];
    for (const r of refusals) {
        test(`a storage that ${r.name} is said once, and the world runs on`, async ({ page }) => {
            await page.addInitScript((stub) => {
                if (stub === 'open')
                    indexedDB.open = () => { throw new DOMException('refused', 'SecurityError'); };
                else
                    IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); };
            }, r.stub);
            await openSimulation(page, '?seed=7');
            await button(page, 'Neu').click();
            await page.evaluate(() => window.wimmelfeld.run.step(200));
            await hide(page);
            const message = page.locator('#Message');
            await expect(message).toHaveText(/^Die Welt kann in diesem Browser nicht aufbewahrt werden/);
            // Nothing else changed: the world is still unsaved, so the leave warning stands.
            expect(await unsaved(page)).toBe(true);
            expect(await ticks(page)).toBe(200);
            // Said once: a second refusal says nothing more.
            await page.evaluate(() => window.wimmelfeld.run.step(100));
            await button(page, 'Neu').click(); // clears the message
            await page.evaluate(() => window.wimmelfeld.run.step(100));
            await hide(page);
            await page.evaluate(() => window.wimmelfeld.keep.keepNow());
            await expect(message).toBeHidden();
            expect(await unsaved(page)).toBe(true);
        });
    }
});
