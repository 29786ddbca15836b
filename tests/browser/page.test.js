// The page's main window in Chromium, driven as a user drives it: the first screen, the
// commands and their state table, the speed bar, the crosshair and the characteristics panel,
// the seed field and the address (compared with the native runner), the keys, and a damaged
// world file.
import { expect, test } from '@playwright/test';

import {
    BeastRgb,
    FieldHeight,
    FieldRgb,
    FieldWidth,
    beastsOnCanvas,
    canvasDigest,
    canvasPixel,
    fieldPoint,
    nativeGoOn,
    nativeSave,
    nativeWorld,
    openPage,
    openSimulation,
    painted,
    stepAndPaint,
} from './helpers.js';

const button = (page, name) => page.getByRole('button', { name, exact: true });
const ticks = (page) => page.evaluate(() => window.wimmelfeld.run.ticks());
const timer = (page) => page.evaluate(() => window.wimmelfeld.timer());

// The control seen at the middle of the element with Id: what a click there would reach (a
// button, the field, or a panel lying over them).
async function topmostAt(page, id) {
    return page.evaluate((target) => {
        const box = document.getElementById(target).getBoundingClientRect();
        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        const control = hit && hit.closest('button, input, textarea, canvas, #Panel1, #Panel3');
        return control ? control.id : null;
    }, id);
}

// Whether the world runs: the tick count moves on (polled), or stays put over a few frames.
async function expectRunning(page, running) {
    if (running) {
        const before = await ticks(page);
        await expect.poll(() => ticks(page)).toBeGreaterThan(before);
    } else {
        const before = await ticks(page);
        await page.waitForTimeout(150);
        expect(await ticks(page)).toBe(before);
    }
    expect((await timer(page)).on).toBe(running);
}

test.describe('the first screen', () => {
    test('is the information page; "Simulation" leads to the plain field', async ({ page }) => {
        await openPage(page);
        await expect(page).toHaveTitle(/^Wimmelfeld/);
        await expect(page.locator('#Panel3')).toBeVisible();
        await expect(page.locator('#Image2')).toBeVisible();
        // The information picture as shipped, decoded by the browser.
        expect(await page.locator('#Image2').evaluate((img) => [img.complete, img.naturalWidth > 0])).toEqual([true, true]);
        await expect(page.locator('#EndNote')).toContainText('„Ende“');
        await expect(button(page, 'Ende')).toHaveCount(0);
        // The page covers the commands: a click in their place reaches the page.
        expect(await topmostAt(page, 'Button1')).not.toBe('Button1');

        // The field is the page's first canvas, 800 x 600, shown 1:1.
        const first = await page.evaluate(() => {
            const canvas = document.querySelector('canvas');
            const box = canvas.getBoundingClientRect();
            return { id: canvas.id, width: canvas.width, height: canvas.height, shown: [box.width, box.height] };
        });
        expect(first).toEqual({ id: 'Image1', width: FieldWidth, height: FieldHeight, shown: [FieldWidth, FieldHeight] });

        await button(page, 'Simulation').click();
        await expect(page.locator('#Panel3')).toBeHidden();
        for (const name of ['Neu', 'Information', 'Verlauf'])
            await expect(button(page, name)).toBeVisible();
        // "Weiter" and "Pause" are not on the screen before the first "Neu".
        await expect(button(page, 'Weiter')).toBeHidden();
        await expect(button(page, 'Pause')).toBeHidden();
        await expect(page.locator('#Memo1')).toBeHidden();
        await expect(page.locator('#Panel1')).toBeHidden();
        await expect(page.locator('#Edit1')).toHaveValue('');
        await expect(page.locator('#SeedEdit')).toHaveValue('');
        // Nothing but ground before the first world.
        const colours = await page.evaluate(() => {
            const canvas = document.querySelector('canvas');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const seen = new Set();
            for (let i = 0; i < data.length; i += 4)
                seen.add(`${data[i]},${data[i + 1]},${data[i + 2]},${data[i + 3]}`);
            return [...seen];
        });
        expect(colours).toEqual([`${FieldRgb.join(',')},255`]);
    });

    test('"Information" brings the page back at its top, and the world runs on beneath it', async ({ page }) => {
        await openSimulation(page, '?seed=3');
        await button(page, 'Neu').click();
        await button(page, 'Weiter').click();
        await button(page, 'Information').click();
        await expect(page.locator('#Panel3')).toBeVisible();
        expect(await page.locator('#ScrollBox1').evaluate((box) => box.scrollTop)).toBe(0);
        await expectRunning(page, true);
        // Scrolled down and back again: "Information" always opens at the top.
        await button(page, 'Simulation').click();
        await page.locator('#ScrollBox1').evaluate((box) => { box.scrollTop = 300; });
        await button(page, 'Information').click();
        expect(await page.locator('#ScrollBox1').evaluate((box) => box.scrollTop)).toBe(0);
        await button(page, 'Simulation').click();
        await expect(page.locator('#Panel3')).toBeHidden();
        await expectRunning(page, true);
    });
});

test.describe('the commands', () => {
    // The window's state table, walked through its edge cases: after each command, which of
    // "Weiter" and "Pause" is seen, whether the hint shows and whether the world runs.
    const walk = [
        { command: 'Neu', seen: 'Button3', pause: true, hint: false, running: false },
        { command: 'Weiter', seen: 'Button4', pause: true, hint: false, running: true },
        // "Neu" while running stops the run; the new world waits for "Weiter".
        { command: 'Neu', seen: 'Button3', pause: true, hint: false, running: false, fresh: true },
        { command: 'Weiter', seen: 'Button4', pause: true, hint: false, running: true },
        { command: 'Pause', seen: 'Button3', pause: true, hint: true, running: false },
        // "Pause", "Neu", "Weiter": the hint stays until "Weiter" hides it.
        { command: 'Neu', seen: 'Button3', pause: true, hint: true, running: false, fresh: true },
        { command: 'Weiter', seen: 'Button4', pause: true, hint: false, running: true },
    ];

    test('follow the window\'s state table', async ({ page }) => {
        await openSimulation(page, '?seed=11');
        for (const step of walk) {
            await test.step(`${step.command}`, async () => {
                await button(page, step.command).click();
                // "Weiter" and "Pause" share one place; the one seen there is the one clicked.
                expect(await topmostAt(page, 'Button4')).toBe(step.seen);
                await expect(page.locator('#Button4')).toBeVisible();
                await expect(page.locator('#Memo1')).toBeVisible({ visible: step.hint });
                await expectRunning(page, step.running);
                if (step.fresh)
                    expect(await ticks(page)).toBe(0);
                await expect(page.locator('#Edit1')).toHaveValue(/^[0-9]+$/);
            });
        }
        await expect(page.locator('#Memo1')).toHaveValue(
            'HINWEIS:\nDie Eigenschaften eines \njeden Biestes lassen sich \nsichtbar machen: \n' +
            'Gehen Sie mit dem Cursor \nüber ein Biest und drücken \nSie die linke Maustaste. \n' +
            'Es erscheint ein Fenster mit \nden gewünschten \nInformationen.');
    });

    test('"Neu" seeds 20 beasts, counted beside "Anzahl:", and the count follows the world', async ({ page }) => {
        await openSimulation(page, '?seed=5');
        await button(page, 'Neu').click();
        await painted(page);
        await expect(page.locator('#Edit1')).toHaveValue('20');
        expect(await beastsOnCanvas(page)).toHaveLength(20);
        // Over many ticks the count is the run's population, shown as the field shows it.
        await stepAndPaint(page, 20000);
        const population = await page.evaluate(() => window.wimmelfeld.run.population());
        await expect(page.locator('#Edit1')).toHaveValue(String(population));
    });

    test('the last tick a run counts pauses the world, as "Pause" does', async ({ page }) => {
        // Not reached in a test by ticking; the page's reaction to a step that runs no tick is
        // what is checked: the run is made to report the end.
        await openSimulation(page, '?seed=2');
        await button(page, 'Neu').click();
        await page.evaluate(() => {
            const { run } = window.wimmelfeld;
            run.step = () => 0;
        });
        await button(page, 'Weiter').click();
        await expect.poll(async () => (await timer(page)).on).toBe(false);
        expect(await topmostAt(page, 'Button4')).toBe('Button3');
        await expect(page.locator('#Memo1')).toBeVisible();
    });
});

test.describe('the speed bar', () => {
    // Position p gives 201 - p milliseconds; until first moved, the timer's own 20 ms.
    const positions = [
        { to: 1, interval: 200 },
        { to: 200, interval: 1 },
        { to: 180, interval: 21 },
        { to: 100, interval: 101 },
    ];

    test('sets the interval between ticks, 200 ms at the left to 1 ms at the right', async ({ page }) => {
        await openSimulation(page, '?seed=4');
        const bar = page.locator('#ScrollBar1');
        expect(await bar.evaluate((input) => [input.min, input.max, input.value])).toEqual(['1', '200', '180']);
        expect((await timer(page)).interval).toBe(20);
        await button(page, 'Neu').click();
        await button(page, 'Weiter').click();
        for (const { to, interval } of positions) {
            await bar.fill(String(to));
            expect((await timer(page)).interval).toBe(interval);
            // It works while running: the world runs on at the new pace.
            await expectRunning(page, true);
        }
        // And with the keyboard, as a scroll bar's arrows.
        await bar.fill('180');
        await bar.focus();
        await page.keyboard.press('ArrowLeft');
        expect((await timer(page)).interval).toBe(22);
    });

    test('works before the first world and while paused', async ({ page }) => {
        await openSimulation(page, '?seed=4');
        await page.locator('#ScrollBar1').fill('150');
        expect((await timer(page)).interval).toBe(51);
        await button(page, 'Neu').click();
        await page.locator('#ScrollBar1').fill('190');
        expect(await timer(page)).toEqual({ on: false, interval: 11, timeLapse: false });
        await button(page, 'Weiter').click();
        expect(await timer(page)).toEqual({ on: true, interval: 11, timeLapse: false });
    });
});

test.describe('a beast under the mouse', () => {
    test('shows the crosshair over a beast and the hand elsewhere', async ({ page }) => {
        await openSimulation(page, '?seed=8');
        await button(page, 'Neu').click();
        await painted(page);
        const beasts = await beastsOnCanvas(page);
        const beast = beasts.find((b) => beasts.every((o) => o === b || Math.abs(o.x - b.x) > 4 || Math.abs(o.y - b.y) > 4));
        const cursor = () => page.locator('#Image1').evaluate((canvas) => getComputedStyle(canvas).cursor);

        // Each of the square's four pixels is yellow and shows the crosshair.
        for (const [dx, dy] of [[0, 0], [-1, 0], [0, -1], [-1, -1]]) {
            const at = await fieldPoint(page, beast.x + dx, beast.y + dy);
            await page.mouse.move(at.x, at.y);
            await expect.poll(cursor).toContain('cursor_15.png');
        }
        // Off the square, in the margin a click would still take and two pixels away: the
        // hand, as over all ground and food.
        for (const dx of [1, 2]) {
            const ground = { x: Math.min(beast.x + dx, FieldWidth - 1), y: beast.y };
            expect(await canvasPixel(page, ground.x, ground.y)).not.toEqual(BeastRgb);
            const off = await fieldPoint(page, ground.x, ground.y);
            await page.mouse.move(off.x, off.y);
            await expect.poll(cursor).toBe('pointer');
        }
        // The window's crosshair picture ships with the site (else the browser's own is shown).
        const picture = await page.evaluate(async () => {
            const answer = await fetch('cursor_15.png');
            if (!answer.ok)
                return answer.status;
            const bitmap = await createImageBitmap(await answer.blob());
            return [bitmap.width, bitmap.height];
        });
        expect(picture).toEqual([32, 32]);
    });

    test('a click on a beast, or one pixel right of or below it, opens its characteristics', async ({ page }) => {
        await openSimulation(page, '?seed=8');
        await button(page, 'Neu').click();
        await painted(page);
        const beasts = await beastsOnCanvas(page);
        // A beast with no other within reach, so that the panel shows it alone.
        const lonely = beasts.find((b) => beasts.every((o) => o === b || Math.abs(o.x - b.x) > 4 || Math.abs(o.y - b.y) > 4));
        const values = ['#Label3', '#Label5', '#Label7', '#Label12', '#Label14', '#Label16', '#Label18', '#Label20', '#Label22'];
        // A freshly seeded beast: generation 1, age 0, energy 200, each turn 17 %.
        const fresh = ['1', '0', '200', '17 %', '17 %', '17 %', '17 %', '17 %', '17 %'];

        for (const [dx, dy, mouseButton] of [[0, 0, 'left'], [1, 1, 'left'], [-1, 0, 'right'], [1, -1, 'middle']]) {
            await test.step(`at ${dx}, ${dy} with the ${mouseButton} button`, async () => {
                const at = await fieldPoint(page, lonely.x + dx, lonely.y + dy);
                await page.mouse.click(at.x, at.y, { button: mouseButton });
                await expect(page.locator('#Panel1')).toBeVisible();
                for (const [i, selector] of values.entries())
                    await expect(page.locator(selector)).toHaveText(fresh[i]);
                // The panel lies over the commands until "Schließen".
                expect(await topmostAt(page, 'Button1')).toBe('Panel1');
                await button(page, 'Schließen').click();
                await expect(page.locator('#Panel1')).toBeHidden();
                expect(await topmostAt(page, 'Button1')).toBe('Button1');
            });
        }
        await expect(page.locator('#Panel1 .Label')).toHaveText([
            'individuelle', 'Merkmale', 'Generation:', '1', 'Alter:', '0', 'Energie:', '200', 'Bewegungs-Gen:',
            '60\u00a0 Grad', '17 %', '120 Grad', '17 %', '180 Grad', '17 %', '240 Grad', '17 %', '300 Grad', '17 %',
            '360 Grad', '17 %',
        ]);
    });

    test('a click two pixels off, or outside the square\'s upper left, only hides the hint', async ({ page }) => {
        await openSimulation(page, '?seed=8');
        await button(page, 'Neu').click();
        await button(page, 'Weiter').click();
        await button(page, 'Pause').click();
        await expect(page.locator('#Memo1')).toBeVisible();
        await painted(page);
        // Paused from here on: the beasts stay where the canvas shows them.
        const beasts = await beastsOnCanvas(page);
        const lonely = beasts.find((b) => beasts.every((o) => o === b || Math.abs(o.x - b.x) > 6 || Math.abs(o.y - b.y) > 6));
        for (const [dx, dy] of [[2, 0], [0, 2], [-2, -2], [2, 2]]) {
            const at = await fieldPoint(page, lonely.x + dx, lonely.y + dy);
            await page.mouse.click(at.x, at.y);
            await expect(page.locator('#Memo1')).toBeHidden();
            await expect(page.locator('#Panel1')).toBeHidden();
        }
        // The beast itself is still there to be clicked.
        const on = await fieldPoint(page, lonely.x, lonely.y);
        await page.mouse.click(on.x, on.y);
        await expect(page.locator('#Panel1')).toBeVisible();
    });

    test('a beast clicked after many ticks shows its own generation, age, energy and chances', async ({ page }) => {
        await openSimulation(page, '?seed=8');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 30000);
        const beasts = await beastsOnCanvas(page);
        expect(beasts.length).toBeGreaterThan(0);
        const beast = beasts[0];
        const slot = await page.evaluate(([x, y]) => window.wimmelfeld.run.beastAt(x, y), [beast.x, beast.y]);
        expect(slot).toBeGreaterThan(0);
        const at = await fieldPoint(page, beast.x, beast.y);
        await page.mouse.click(at.x, at.y);
        const shown = await page.locator('#Label3, #Label5, #Label7').allTextContents();
        const info = await page.evaluate((s) => {
            const b = window.wimmelfeld.run.beastInfo(s);
            return [b.generation, b.age, b.energy].map(String);
        }, slot);
        expect(shown).toEqual(info);
        // After 30 000 ticks the beast is no fresh one.
        expect(Number(shown[1])).toBeGreaterThan(0);
        const chances = await page.locator('#Label12, #Label14, #Label16, #Label18, #Label20, #Label22').allTextContents();
        for (const chance of chances)
            expect(chance).toMatch(/^[0-9]{1,3} %$/);
    });
});

test.describe('the seed and the address', () => {
    // The address's seed and conditions, and the native runner's arguments for the same world.
    const worlds = [
        { query: '?seed=7', seed: 7, set: '', ticks: 3000 },
        { query: '?seed=7&garden-radius=20', seed: 7, set: 'garden-radius=20', ticks: 3000 },
        { query: '?seed=123456789&food-energy=30&showers=4000', seed: 123456789, set: 'food-energy=30,showers=4000', ticks: 5000 },
        { query: '?seed=0', seed: 0, set: '', ticks: 1000 },
    ];

    for (const world of worlds) {
        test(`"Neu" with ${world.query} makes the runner's world of --seed ${world.seed}${world.set ? ' --set ' + world.set : ''}`, async ({ page }) => {
            await openSimulation(page, world.query);
            await expect(page.locator('#SeedEdit')).toHaveValue(String(world.seed));
            await expect(page.locator('#Message')).toBeHidden();
            await button(page, 'Neu').click();
            await stepAndPaint(page, world.ticks);
            const native = nativeWorld(world);
            await expect(page.locator('#Edit1')).toHaveValue(String(native.population));
            expect(await canvasDigest(page)).toBe(native.digest);
            // The address names the world shown, as the runner's --set names its conditions.
            expect(new URL(page.url()).search).toBe(world.query);
            // A second "Neu" with the seed given makes the same world again.
            await button(page, 'Neu').click();
            await stepAndPaint(page, world.ticks);
            expect(await canvasDigest(page)).toBe(native.digest);
        });
    }

    test('a seed typed into "Startzahl" makes its world; the address follows', async ({ page }) => {
        await openSimulation(page);
        await page.locator('#SeedEdit').fill('7');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 3000);
        expect(await canvasDigest(page)).toBe(nativeWorld({ seed: 7, ticks: 3000 }).digest);
        expect(new URL(page.url()).search).toBe('?seed=7');
    });

    test('with an empty field "Neu" draws a fresh seed, shows it, and draws anew each time', async ({ page }) => {
        await openSimulation(page);
        const seeds = [];
        const digests = [];
        for (let i = 0; i < 2; ++i) {
            await button(page, 'Neu').click();
            const shown = await page.locator('#SeedEdit').inputValue();
            expect(shown).toMatch(/^[0-9]+$/);
            expect(await page.evaluate(() => window.wimmelfeld.run.seed())).toBe(Number(shown));
            expect(new URL(page.url()).search).toBe(`?seed=${shown}`);
            seeds.push(shown);
            await painted(page);
            digests.push(await canvasDigest(page));
        }
        expect(seeds[1]).not.toBe(seeds[0]);
        expect(digests[1]).not.toBe(digests[0]);
        // The drawn seed's world again: typed in, it is kept.
        await page.locator('#SeedEdit').fill(seeds[1]);
        await button(page, 'Neu').click();
        await painted(page);
        expect(await canvasDigest(page)).toBe(digests[1]);
        await expect(page.locator('#SeedEdit')).toHaveValue(seeds[1]);
    });

    // What the page cannot take from its address is said in German, and nothing of it is taken.
    const badAddresses = [
        { query: '?seed=abc', message: /Startzahl „abc“ in der Adresse ist keine ganze Zahl/ },
        { query: '?seed=4294967296', message: /Startzahl „4294967296“/ },
        { query: '?seed=-1', message: /Startzahl „-1“/ },
        { query: '?seed=1&seed=2', message: /„seed“ steht zweimal in der Adresse/ },
        { query: '?seed=1&garden-radius=1000000', message: /Bedingungen aus der Adresse wurden nicht übernommen/ },
        { query: '?seed=1&no-such-condition=3', message: /Bedingungen aus der Adresse wurden nicht übernommen/ },
        { query: '?seed=1&garden-radius=zwanzig', message: /Bedingungen aus der Adresse wurden nicht übernommen/ },
    ];

    for (const bad of badAddresses) {
        test(`the address ${bad.query} is refused in German`, async ({ page }) => {
            await openPage(page, bad.query);
            // Seen at once, above the information page too.
            await expect(page.locator('#Message')).toBeVisible();
            await expect(page.locator('#Message')).toContainText(bad.message);
            const fields = await page.evaluate(() => JSON.parse(window.wimmelfeld.run.conditionsJson()).fields);
            for (const field of fields)
                expect(field.value, field.name).toBe(field.default);
        });
    }

    test('a seed field holding no seed is refused in German, and "Neu" makes nothing', async ({ page }) => {
        await openSimulation(page, '?seed=6');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 50);
        for (const text of ['12x', '4294967296', '1.5']) {
            await page.locator('#SeedEdit').fill(text);
            await button(page, 'Neu').click();
            await expect(page.locator('#Message')).toContainText(`Die Startzahl „${text}“ ist keine ganze Zahl`);
            expect(await ticks(page)).toBe(50);
        }
        await page.locator('#SeedEdit').fill('6');
        await button(page, 'Neu').click();
        await expect(page.locator('#Message')).toBeHidden();
        expect(await ticks(page)).toBe(0);
    });
});

test.describe('the keys', () => {
    // As in the desktop window, on the information page too; F5 is not the browser's reload.
    const keys = [
        { key: 'F3', read: () => window.wimmelfeld.app.timeLapse(), before: false, after: true },
        { key: 'F5', read: () => window.wimmelfeld.app.overlays().colours, before: false, after: true },
        { key: 'F6', read: () => window.wimmelfeld.app.overlays().trails, before: false, after: true },
        { key: 'F7', read: () => window.wimmelfeld.app.overlays().heat, before: false, after: true },
        { key: 'F2', read: () => !document.getElementById('history').hidden, before: false, after: true },
        { key: 'F4', read: () => document.getElementById('conditions').open, before: false, after: true },
    ];

    test('F2 to F7 do what they do in the window, and F5 reloads nothing', async ({ page }) => {
        await openPage(page, '?seed=9');
        await page.evaluate(() => { window.stillTheSamePage = true; });
        for (const { key, read, before, after } of keys) {
            await test.step(key, async () => {
                expect(await page.evaluate(read)).toBe(before);
                await page.keyboard.press(key);
                expect(await page.evaluate(read)).toBe(after);
            });
        }
        expect(await page.evaluate(() => window.stillTheSamePage)).toBe(true);
        // Pressed again, the switches go off.
        for (const { key, read, before } of keys.slice(0, 4)) {
            await page.keyboard.press(key);
            expect(await page.evaluate(read)).toBe(before);
        }
    });

    test('the space bar is "Weiter" or "Pause", whichever is seen, unless a control takes it', async ({ page }) => {
        await openSimulation(page, '?seed=9');
        const on = () => page.evaluate(() => window.wimmelfeld.timer().on);
        const blur = () => page.evaluate(() => document.activeElement.blur());
        // Before the first "Neu" neither is seen, and under the information page none.
        await blur();
        await page.keyboard.press('Space');
        expect(await on()).toBe(false);
        await button(page, 'Neu').click();
        await button(page, 'Information').click();
        await blur();
        await page.keyboard.press('Space');
        expect(await on()).toBe(false);
        await button(page, 'Simulation').click();
        await blur();
        await page.keyboard.press('Space');
        expect(await on()).toBe(true);
        await expect(button(page, 'Pause')).toBeVisible();
        await page.keyboard.press('Space');
        expect(await on()).toBe(false);
        await expect(button(page, 'Weiter')).toBeVisible();
        // The seed field takes the space bar as typing.
        await page.locator('#SeedEdit').focus();
        await page.keyboard.press('Space');
        expect(await on()).toBe(false);
    });

    test('the overlays paint over the field and leave the world as it is', async ({ page }) => {
        await openSimulation(page, '?seed=9');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 2000);
        const plain = await canvasDigest(page);
        const population = await page.evaluate(() => window.wimmelfeld.run.population());
        await page.keyboard.press('F6');
        await stepAndPaint(page, 300);
        const withTrails = await canvasDigest(page);
        await page.keyboard.press('F6');
        await painted(page);
        // The same ticks without the trails: the world's own picture again, and the same world.
        const native = nativeWorld({ seed: 9, ticks: 2300 });
        expect(await canvasDigest(page)).toBe(native.digest);
        expect(withTrails).not.toBe(native.digest);
        expect(plain).not.toBe(native.digest);
        expect(population).toBeGreaterThan(0);
    });

    test('the time-lapse runs many ticks per frame and paints each frame', async ({ page }) => {
        await openSimulation(page, '?seed=9');
        await button(page, 'Neu').click();
        await page.keyboard.press('F3');
        await page.keyboard.press('F6'); // trails: the recorded end of each frame
        await button(page, 'Weiter').click();
        const start = await page.evaluate(() => ({ ticks: window.wimmelfeld.run.ticks(), paints: window.wimmelfeld.stats.paints }));
        await expect.poll(() => ticks(page)).toBeGreaterThan(start.ticks + 2000);
        const end = await page.evaluate(() => ({ ticks: window.wimmelfeld.run.ticks(), paints: window.wimmelfeld.stats.paints }));
        // More ticks than paints: several ticks share each frame's one paint.
        expect(end.ticks - start.ticks).toBeGreaterThan(end.paints - start.paints);
        await button(page, 'Pause').click();
        await expectRunning(page, false);
        // Off again, one tick per timer event.
        await page.keyboard.press('F3');
        await button(page, 'Weiter').click();
        await expectRunning(page, true);
    });

    test('the speed bar paces the time-lapse: at 200 ms a burst of ticks at most every 200 ms', async ({ page }) => {
        await openSimulation(page, '?seed=9');
        await button(page, 'Neu').click();
        await page.locator('#ScrollBar1').fill('1');
        expect(await page.evaluate(() => window.wimmelfeld.timer().interval)).toBe(200);
        await page.keyboard.press('F3');
        const sample = () => page.evaluate(() => ({ at: performance.now(), bursts: window.wimmelfeld.stats.bursts }));
        const start = await sample();
        await button(page, 'Weiter').click();
        await expect.poll(async () => (await sample()).bursts).toBeGreaterThan(start.bursts + 3);
        await button(page, 'Pause').click();
        const end = await sample();
        // Unpaced, each of the about 60 frames a second would run a burst. The first burst
        // comes at once, then one per interval less the half frame's slack.
        expect(end.bursts - start.bursts).toBeLessThanOrEqual(1 + Math.floor((end.at - start.at) / 192));
    });
});

test.describe('world files', () => {
    // Damaged copies of a world saved in the page, each refused with the desktop's German
    // message. The damage is given as source: functions do not cross into the page as values.
    const damages = [
        { name: 'cut short', damage: '(bytes) => bytes.slice(0, bytes.length >> 1)', reason: /wurde nicht geladen/ },
        { name: 'not a picture', damage: "() => new TextEncoder().encode('Dies ist keine Welt.')", reason: /kein PNG-Bild/ },
        {
            name: 'one byte changed in the middle',
            damage: '(bytes) => { const copy = bytes.slice(); copy[copy.length >> 1] ^= 0x40; return copy; }',
            reason: /wurde nicht geladen/,
        },
        { name: 'a plain picture of the field', damage: '(bytes, png) => png', reason: /gewöhnliches Bild/ },
    ];

    test('a damaged world file is refused in German and changes nothing', async ({ page }) => {
        await openSimulation(page, '?seed=12');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 1500);
        await button(page, 'Weiter').click();
        await button(page, 'Pause').click();
        const before = await ticks(page);
        for (const { name, damage, reason } of damages) {
            await test.step(name, async () => {
                const answer = await page.evaluate((source) => {
                    const { run, app } = window.wimmelfeld;
                    const damaged = new Function(`return ${source}`)()(run.saveWorld(), run.fieldPng());
                    return app.loadWorld(damaged, 'beschaedigt.png');
                }, damage);
                expect(answer).toMatch(reason);
                expect(answer).toContain('Die bisherige Welt bleibt, wie sie war.');
            });
        }
        await painted(page);
        // The world waits where it was: paused, "Weiter" seen, the same ticks and field.
        expect(await ticks(page)).toBe(before);
        expect(await topmostAt(page, 'Button4')).toBe('Button3');
        await expect(page.locator('#Memo1')).toBeVisible();
        expect(await canvasDigest(page)).toBe(nativeWorld({ seed: 12, ticks: before }).digest);
    });

    test('a world saved in the page loads back and waits for "Weiter", as after "Neu"', async ({ page }) => {
        await openSimulation(page, '?seed=12');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 1000);
        const saved = await page.evaluate(() => Array.from(window.wimmelfeld.run.saveWorld()));
        await stepAndPaint(page, 500);
        await button(page, 'Weiter').click();
        const answer = await page.evaluate((bytes) => window.wimmelfeld.app.loadWorld(new Uint8Array(bytes), 'welt.png'), saved);
        expect(answer).toBe('');
        await expectRunning(page, false);
        expect(await topmostAt(page, 'Button4')).toBe('Button3');
        expect(await ticks(page)).toBe(1000);
        await stepAndPaint(page, 500);
        expect(await canvasDigest(page)).toBe(nativeWorld({ seed: 12, ticks: 1500 }).digest);
        await expect(page.locator('#SeedEdit')).toHaveValue('12');
    });

    // A world moves between the page and the desktop both ways and runs on exactly: the same
    // field and the same world file after more ticks.
    test('a world saved by the runner runs on in the page exactly', async ({ page }) => {
        await openSimulation(page);
        const saved = nativeSave({ seed: 5, ticks: 1000 });
        const answer = await page.evaluate((bytes) => window.wimmelfeld.app.loadWorld(new Uint8Array(bytes), 'welt.png'), [...saved]);
        expect(answer).toBe('');
        expect(await ticks(page)).toBe(1000);
        await expect(page.locator('#SeedEdit')).toHaveValue('5');
        await stepAndPaint(page, 700);
        const native = nativeGoOn(saved, 700);
        expect(await canvasDigest(page)).toBe(native.digest);
        const pageSaved = Buffer.from(await page.evaluate(() => Array.from(window.wimmelfeld.run.saveWorld())));
        expect(pageSaved.equals(native.saved)).toBe(true);
    });

    test('a world saved in the page runs on in the runner exactly', async ({ page }) => {
        await openSimulation(page, '?seed=5&garden-radius=30');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 1000);
        const saved = Buffer.from(await page.evaluate(() => Array.from(window.wimmelfeld.run.saveWorld())));
        const native = nativeGoOn(saved, 700);
        await stepAndPaint(page, 700);
        expect(await canvasDigest(page)).toBe(native.digest);
        const pageSaved = Buffer.from(await page.evaluate(() => Array.from(window.wimmelfeld.run.saveWorld())));
        expect(pageSaved.equals(native.saved)).toBe(true);
    });
});
