// The history "Verlauf" in the page: its labels, its chart's panels as the desktop's, the switch
// of the turn panels, the time-lapse, the overlays' toggles and legend, the line of descent of
// a clicked beast, and its files: the history, the field, a world saved and loaded back, and
// damaged files refused with nothing changed.
import { expect, test } from '@playwright/test';
import fs from 'node:fs';

import {
    beastsOnCanvas,
    canvasDigest,
    decodePng,
    fieldPoint,
    historyColumns,
    openSimulation,
    painted,
    sha256,
    stepAndPaint,
} from './helpers.js';

// Digits grouped in threes by a narrow no-break space, as the window shows counts.
function grouped(value) {
    return String(value).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202F');
}

// A new world of Seed run for Ticks ticks, with the history shown.
async function historyAfter(page, { seed = 7, ticks = 2000 } = {}) {
    await openSimulation(page, `?seed=${seed}`);
    await page.getByRole('button', { name: 'Neu', exact: true }).click();
    await stepAndPaint(page, ticks);
    await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
    const history = page.locator('#history');
    await expect(history).toBeVisible();
    return history;
}

// The state the page shows and the run holds: ticks, population and the field's pixels.
async function pageState(page) {
    await painted(page);
    const [ticks, population] = await page.evaluate(() => [
        window.wimmelfeld.run.ticksText(),
        window.wimmelfeld.run.population(),
    ]);
    return { ticks, population, digest: await canvasDigest(page) };
}

// How many pixels of the panel's plot canvas are near Rgb: a line drawn in that colour.
async function pixelsNear(page, panel, rgb) {
    return page.evaluate(
        ([key, [r, g, b]]) => {
            const canvas = document.querySelector(`#history [data-panel="${key}"] canvas`);
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let count = 0;
            for (let i = 0; i < data.length; i += 4)
                if (Math.abs(data[i] - r) + Math.abs(data[i + 1] - g) + Math.abs(data[i + 2] - b) < 40) ++count;
            return count;
        },
        [panel, rgb],
    );
}

// How many pixels of the panel's plot canvas are coloured: neither the white ground, nor the
// grey grid, nor the black axes and labels, so lines (or layers) of the rows.
async function colouredPixels(page, panel) {
    return page.evaluate((key) => {
        const canvas = document.querySelector(`#history [data-panel="${key}"] canvas`);
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) {
            const high = Math.max(data[i], data[i + 1], data[i + 2]);
            const low = Math.min(data[i], data[i + 1], data[i + 2]);
            if (data[i + 3] > 0 && high - low > 60) ++count;
        }
        return count;
    }, panel);
}

// The columns of the panel's plot canvas holding a vertical line of the change markers' grey
// (black at half opacity over white) for most of the plot's height.
async function markerColumns(page, panel) {
    return page.evaluate((key) => {
        const canvas = document.querySelector(`#history [data-panel="${key}"] canvas`);
        const { width, height } = canvas;
        const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        const columns = [];
        for (let x = 0; x < width; ++x) {
            let grey = 0;
            for (let y = 0; y < height; ++y) {
                const i = 4 * (y * width + x);
                // The plot is drawn on a transparent canvas over the page's white.
                const [r, g, b] = [0, 1, 2].map((c) => (data[i + c] * data[i + 3]) / 255 + 255 - data[i + 3]);
                if (Math.abs(r - g) < 8 && Math.abs(g - b) < 8 && r > 100 && r < 160) ++grey;
            }
            if (grey > height / 2) columns.push(x);
        }
        return columns;
    }, panel);
}

async function panelTitles(page) {
    return page.locator('#history .chart-title').allTextContents();
}

test.describe('the history', () => {
    test('shows the tick, the population and the chart of the rows so far', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 3000 });
        const population = await page.evaluate(() => window.wimmelfeld.run.population());
        const rows = await historyColumns(page);
        expect(rows.ticks.length).toBeGreaterThan(1);
        // Every panel spans the rows' ticks; the count axis holds the largest population, the
        // turn axes 0 to 100 %.
        const most = Math.max(...rows.population);
        const ranges = await history.locator('.chart-panel').evaluateAll((boxes) =>
            boxes.map((box) => [box.dataset.panel, ...['xMin', 'xMax', 'yMin', 'yMax'].map((k) => Number(box.dataset[k]))]),
        );
        expect(ranges.map(([panel, xMin, xMax]) => [panel, xMin, xMax])).toEqual(
            ['population', 'garden', 'field'].map((panel) => [panel, 0, 3000]),
        );
        const [, , , countMin, countMax] = ranges[0];
        expect(countMin).toBe(0);
        expect(countMax).toBeGreaterThanOrEqual(most);
        expect(countMax).toBeLessThan(2 * most + 10);
        expect(ranges.slice(1).map(([, , , yMin, yMax]) => [yMin, yMax])).toEqual([
            [0, 100],
            [0, 100],
        ]);
        await expect(history.locator('.history-tick')).toHaveText(`Takt: ${grouped(3000)}`);
        await expect(history.locator('.history-count')).toHaveText(`Anzahl: ${population}`);
        expect(await panelTitles(page)).toEqual(['Anzahl der Tiere', 'Drehungen im Garten', 'Drehungen auf dem offenen Feld']);
        // The population's lines in black ("alle") and bluish green ("im Garten"), the turns'
        // in the Okabe-Ito colours: the rows are drawn, not only the axes.
        await expect(history.locator('[data-panel="population"] .chart-name')).toHaveText([
            'alle',
            'im Garten',
            /neuer gemein-\s*samer Vorfahr/,
        ]);
        expect(await pixelsNear(page, 'population', [0x00, 0x9e, 0x73])).toBeGreaterThan(50);
        expect(await colouredPixels(page, 'garden')).toBeGreaterThan(200);
        expect(await colouredPixels(page, 'field')).toBeGreaterThan(200);
        // The tick axis ends at the last row, numbered as the desktop numbers it.
        const mrca = (await historyColumns(page)).mrcaTick;
        await expect(history.locator('.history-mrca')).toHaveText(
            mrca === null ? /^Gemeinsamer Vorfahr: (noch keiner|unbekannt)$/ : `Gemeinsamer Vorfahr: Takt ${grouped(mrca)}`,
        );
    });

    test('names the common ancestor, marks where it changed, and draws a line at a change of the conditions', async ({ page }) => {
        // Two seeded beasts: one of their lines takes over the living within 30 000 ticks.
        await openSimulation(page, '?seed=7&seed-beasts=2');
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await stepAndPaint(page, 30000);
        await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
        const history = page.locator('#history');
        const { mrcaTick, coalescences } = await historyColumns(page);
        expect(mrcaTick).not.toBeNull();
        expect(coalescences.length).toBeGreaterThan(0);
        await expect(history.locator('.history-mrca')).toHaveText(`Gemeinsamer Vorfahr: Takt ${grouped(mrcaTick)}`);
        await expect(history.locator('.chart-coalescence')).toBeVisible();
        const population = history.locator('[data-panel="population"]');
        await expect(population).toHaveAttribute('data-coalescences', coalescences.join(' '));
        await expect(population).toHaveAttribute('data-changes', '');
        // The dashed lines are the population's only: the turn panels show no line yet.
        for (const panel of ['garden', 'field']) expect(await markerColumns(page, panel)).toEqual([]);

        // "Großer Garten" after tick 30 000: a line there through every panel, none dashed.
        await history.getByRole('button', { name: 'Bedingungen …' }).click();
        await page.locator('#conditions').getByRole('button', { name: 'Großer Garten', exact: true }).click();
        await page.locator('#conditions').getByRole('button', { name: 'Schließen' }).click();
        await stepAndPaint(page, 10000);
        await page.evaluate(() => window.wimmelfeld.app.showHistory());
        expect((await historyColumns(page)).changes).toEqual([30000]);
        for (const panel of ['population', 'garden', 'field'])
            await expect(history.locator(`[data-panel="${panel}"]`)).toHaveAttribute('data-changes', '30000');
        // One line in each turn panel, at the same x: the panels share the tick axis.
        const columns = await Promise.all(['garden', 'field'].map((panel) => markerColumns(page, panel)));
        expect(columns[0].length).toBe(1);
        expect(columns[1]).toEqual(columns[0]);
    });

    const views = [
        {
            name: 'the means of six turns',
            click: [],
            titles: ['Anzahl der Tiere', 'Drehungen im Garten', 'Drehungen auf dem offenen Feld'],
            legend: ['60 Grad', '120 Grad', '180 Grad', '240 Grad', '300 Grad', '360 Grad'],
        },
        {
            name: 'the habit shares',
            click: ['Anteile'],
            titles: ['Anzahl der Tiere', 'Gewohnheiten im Garten (wahrscheinlichste Drehung je Tier)', 'Gewohnheiten auf dem offenen Feld'],
            legend: ['60 Grad', '120 Grad', '180 Grad', '240 Grad', '300 Grad', '360 Grad'],
        },
        {
            name: 'the pooled turns with the angle panel',
            click: ['Links und rechts zusammen'],
            titles: [
                'Anzahl der Tiere',
                'Drehungen im Garten',
                'Drehungen auf dem offenen Feld',
                /^Mittlerer Drehwinkel, zuletzt: im Garten (\d+ Grad|–), auf dem offenen Feld (\d+ Grad|–)$/,
            ],
            legend: ['leichte Kurve', 'scharfe Kurve', 'Umkehr', 'geradeaus'],
        },
        {
            name: 'the pooled habit shares, and back to the means',
            click: ['Anteile', 'Links und rechts zusammen', 'Links und rechts zusammen', 'Mittelwerte'],
            titles: ['Anzahl der Tiere', 'Drehungen im Garten', 'Drehungen auf dem offenen Feld'],
            legend: ['60 Grad', '120 Grad', '180 Grad', '240 Grad', '300 Grad', '360 Grad'],
        },
    ];
    for (const view of views)
        test(`switches the turn panels to ${view.name}`, async ({ page }) => {
            const history = await historyAfter(page);
            for (const label of view.click) await history.getByLabel(label, { exact: true }).click();
            await expect(history.locator('.chart-title')).toHaveText(view.titles);
            await expect(history.locator('[data-panel="garden"] .chart-name')).toHaveText(view.legend);
            // Every panel keeps its rows under the new view.
            for (const panel of ['population', 'garden', 'field'])
                expect(await colouredPixels(page, panel)).toBeGreaterThan(200);
        });

    test('runs the time-lapse from its toggle, and shows F3 pressed elsewhere', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 10 });
        const toggle = history.getByLabel('Zeitraffer', { exact: true });
        await toggle.check();
        expect(await page.evaluate(() => window.wimmelfeld.app.timeLapse())).toBe(true);
        const stats = () =>
            page.evaluate(() => ({ ticks: window.wimmelfeld.run.ticks(), paints: window.wimmelfeld.stats.paints }));
        const start = await stats();
        await page.getByRole('button', { name: 'Weiter', exact: true }).click();
        const tick = async () => Number((await history.locator('.history-tick').textContent()).replace(/\D/g, ''));
        const first = await tick();
        // The counter drifts while the history is shown, and the chart's last row follows it.
        await expect.poll(tick, { timeout: 20_000 }).toBeGreaterThan(first + 1000);
        // Many ticks to a repaint: the time-lapse, not the timer's one tick to a repaint.
        const now = await stats();
        expect(now.ticks - start.ticks).toBeGreaterThan(5 * (now.paints - start.paints));
        const lastRow = (await historyColumns(page)).ticks.at(-1);
        expect(lastRow).toBeGreaterThan(first);
        await page.keyboard.press('F3');
        await expect(toggle).not.toBeChecked();
        expect(await page.evaluate(() => window.wimmelfeld.app.timeLapse())).toBe(false);
    });

    test('turns the overlays on and off with their legend and the heat map scale', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 100 });
        const overlays = () => page.evaluate(() => window.wimmelfeld.app.overlays());
        const habits = history.locator('.history-legend-habits');
        const heat = history.locator('.history-legend-heat');
        await expect(habits).toBeHidden();
        await expect(heat).toBeHidden();

        await history.getByLabel('Farben', { exact: true }).check();
        expect(await overlays()).toEqual({ colours: true, trails: false, heat: false });
        await expect(habits).toBeVisible();
        await expect(habits.locator('.history-legend-entry')).toHaveText(['60', '120', '180', '240', '300', '360', 'unentschieden']);
        await expect(habits).toContainText('Gewohnheit in Grad:');

        await history.getByLabel('Aufenthalt', { exact: true }).check();
        await history.getByLabel('Spuren', { exact: true }).check();
        expect(await overlays()).toEqual({ colours: true, trails: true, heat: true });
        await stepAndPaint(page, 300);
        await page.evaluate(() => window.wimmelfeld.app.showHistory());
        const most = await page.evaluate(() => window.wimmelfeld.run.heatMaximum());
        expect(most).toBeGreaterThan(1);
        await expect(heat).toHaveText(`Aufenthalt: 1  ${grouped(most)}`);

        await history.getByLabel('Farben', { exact: true }).uncheck();
        await history.getByLabel('Aufenthalt', { exact: true }).uncheck();
        expect(await overlays()).toEqual({ colours: false, trails: true, heat: false });
        await expect(habits).toBeHidden();
        await expect(heat).toBeHidden();
    });

    test('shows the line of descent of a beast clicked in the field', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 1500 });
        const [beast] = await beastsOnCanvas(page);
        expect(beast).toBeDefined();
        const point = await fieldPoint(page, beast.x, beast.y);
        await page.mouse.click(point.x, point.y);
        const descent = history.locator('.history-descent');
        await expect(descent).toBeVisible();
        await expect(descent.locator('.descent-title')).toHaveText('Abstammung');
        // The line the run reads for the slot the click inspects: the beast, its ancestor.
        const line = await page.evaluate(
            ([x, y]) => JSON.parse(window.wimmelfeld.run.descentJson(window.wimmelfeld.run.beastAt(x, y))),
            [beast.x, beast.y],
        );
        const own = line.steps[line.steps.length - 1];
        await expect(descent.locator('.descent-beast')).toHaveText(
            `Tier Nr. ${grouped(own.id)}, Generation ${grouped(own.generation)}, bei Takt ${grouped(1500)}`,
        );
        await expect(descent.locator('.descent-ancestor')).toHaveText(
            line.steps.length > 1
                ? `Vorfahr: Tier Nr. ${grouped(line.steps[line.steps.length - 2].id)}`
                : 'Vorfahr: keiner, eines der Tiere, mit denen die Welt begann',
        );
        await expect(descent.locator('.descent-step')).toHaveText(
            `Tier Nr. ${grouped(own.id)}, Generation ${grouped(own.generation)}, geboren bei Takt ${grouped(own.origin)} ` +
                `${own.garden ? 'im Garten' : 'auf dem offenen Feld'}:\nDas gewählte Tier, eines der ${grouped(line.living)} Lebenden.`,
        );
        // The mouse at the chart's left end marks the seeded ancestor, born at tick 0.
        if (line.steps.length > 1) {
            const over = await descent.locator('.descent-chart .u-over').boundingBox();
            await page.mouse.move(over.x + 1, over.y + over.height / 2);
            const first = line.steps[0];
            await expect(descent.locator('.descent-step')).toHaveText(
                `Tier Nr. ${grouped(first.id)}, Generation 1, geboren bei Takt 0 ${first.garden ? 'im Garten' : 'auf dem offenen Feld'}:` +
                    `\nVon ihm stammen ${grouped(first.descendants)} der ${grouped(line.living)} Lebenden ab.`,
            );
        }
        await descent.getByRole('button', { name: 'Ausblenden' }).click();
        await expect(descent).toBeHidden();
        await page.mouse.click(point.x, point.y);
        await expect(descent).toBeVisible();
        // A new world's ticks start again: the line shown is of a world gone. (The click showed
        // the beast's characteristics over the commands too.)
        await page.locator('#Button5').click();
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await page.evaluate(() => window.wimmelfeld.app.showHistory());
        await expect(descent).toBeHidden();
    });

    test('saves the history, the field and the tree as the runner writes them, and the chart', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 700 });
        const [csvDownload] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Verlauf speichern …' }).click(),
        ]);
        // Names with the run's seed and tick (the history holds every tick: no tick in its name).
        expect(csvDownload.suggestedFilename()).toBe('verlauf-7.csv');
        const csv = fs.readFileSync(await csvDownload.path(), 'utf8');
        expect(csv).toBe(await page.evaluate(() => window.wimmelfeld.run.historyCsv()));
        const lines = csv.trim().split('\n');
        expect(lines[0]).toMatch(/^seed,tick,population,in_garden,/);
        expect(lines[lines.length - 1]).toMatch(/^7,700,/);

        const [pngDownload] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Bild speichern …' }).click(),
        ]);
        expect(pngDownload.suggestedFilename()).toBe('feld-7-t700.png');
        const png = decodePng(fs.readFileSync(await pngDownload.path()));
        expect([png.width, png.height]).toEqual([800, 600]);
        // The field without overlays is the world's raster, which the canvas shows 1:1.
        expect(sha256(png.rgba)).toBe(await canvasDigest(page));

        await history.getByRole('button', { name: 'Stammbaum speichern …' }).click();
        const [treeDownload] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('menuitem', { name: 'Phylogenie-CSV (*.csv)' }).click(),
        ]);
        expect(treeDownload.suggestedFilename()).toBe('stammbaum-7-t700.csv');
        const tree = fs.readFileSync(await treeDownload.path(), 'utf8');
        expect(tree).toBe(await page.evaluate(() => window.wimmelfeld.run.phylogenyCsv()));
        // The phylogeny CSV: a node for each living beast at least, and their ancestors.
        expect(tree.split('\n')[0]).toMatch(/^id,ancestor_list,origin_time,destruction_time,generation,/);
        const living = await page.evaluate(() => window.wimmelfeld.run.population());
        expect(tree.trim().split('\n').length - 1).toBeGreaterThanOrEqual(living);

        const [chartDownload] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Diagramm speichern …' }).click(),
        ]);
        expect(chartDownload.suggestedFilename()).toBe('verlauf-7-t700.png');
        const chart = decodePngHeader(fs.readFileSync(await chartDownload.path()));
        expect(chart.width).toBeGreaterThan(400);
        expect(chart.height).toBeGreaterThan(400);
    });

    test('offers the tree as the desktop does, and saves its Newick with a tip for each beast counted', async ({ page }) => {
        const history = await historyAfter(page, { ticks: 2500 });
        const treeButton = history.getByRole('button', { name: 'Stammbaum speichern …' });
        const formats = history.getByRole('menu');
        // The desktop's file types to choose from; Escape chooses none.
        await treeButton.click();
        await expect(formats.getByRole('menuitem')).toHaveText(['Phylogenie-CSV (*.csv)', 'Newick-Bäume (*.nwk *.newick *.tre *.tree)']);
        await page.keyboard.press('Escape');
        await expect(formats).toBeHidden();

        await treeButton.click();
        const [download] = await Promise.all([
            page.waitForEvent('download'),
            formats.getByRole('menuitem', { name: 'Newick-Bäume (*.nwk *.newick *.tre *.tree)' }).click(),
        ]);
        await expect(formats).toBeHidden();
        expect(download.suggestedFilename()).toBe('stammbaum-7-t2500.nwk');
        const tree = fs.readFileSync(await download.path(), 'utf8');
        expect(tree.trimEnd().endsWith(';')).toBe(true);
        // Every node but the root begins after a '(' or a ',', and each '(' opens an inner
        // node: the tips are one more than the commas.
        const tips = (tree.match(/,/g) || []).length + 1;
        const count = await history.locator('.history-count').textContent();
        expect(count).toMatch(/^Anzahl: \d+$/);
        expect(tips).toBe(Number(count.split(' ')[1]));
    });

    test('loads a world saved in the page back and runs on exactly', async ({ page }) => {
        const history = await historyAfter(page, { seed: 11, ticks: 800 });
        const [download] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Welt speichern …' }).click(),
        ]);
        expect(download.suggestedFilename()).toBe('welt-11-t800.png');
        const saved = await pageState(page);
        await stepAndPaint(page, 400);
        const later = await pageState(page);
        expect(later.ticks).toBe('1200');

        await history.locator('input[type=file]').setInputFiles({
            name: 'welt.png',
            mimeType: 'image/png',
            buffer: fs.readFileSync(await download.path()),
        });
        await expect(history.locator('.history-message')).toBeHidden();
        expect(await pageState(page)).toEqual(saved);
        await expect(history.locator('.history-tick')).toHaveText(`Takt: ${grouped(800)}`);
        await stepAndPaint(page, 400);
        expect(await pageState(page)).toEqual(later);
    });

    test('refuses damaged world files in German and changes nothing', async ({ page }) => {
        const history = await historyAfter(page, { seed: 5, ticks: 300 });
        const [download] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Welt speichern …' }).click(),
        ]);
        const world = fs.readFileSync(await download.path());
        const [picture] = await Promise.all([
            page.waitForEvent('download'),
            history.getByRole('button', { name: 'Bild speichern …' }).click(),
        ]);
        const flipped = Buffer.from(world);
        flipped[Math.floor(flipped.length / 2)] ^= 0xff;
        const files = [
            {
                name: 'cut in half',
                buffer: world.subarray(0, Math.floor(world.length / 2)),
                reason: 'das Bild ist unvollständig oder beschädigt',
            },
            {
                name: 'a byte changed',
                buffer: flipped,
                reason: /(das Bild ist unvollständig oder beschädigt|das Bild wurde nach dem Speichern verändert)/,
            },
            { name: 'no PNG at all', buffer: Buffer.from('Das ist keine Welt.\n'), reason: 'sie ist kein PNG-Bild' },
            { name: 'an empty file', buffer: Buffer.alloc(0), reason: 'sie ist kein PNG-Bild' },
            {
                name: 'a picture without a world',
                buffer: fs.readFileSync(await picture.path()),
                reason: 'das Bild enthält keine gespeicherte Welt',
            },
        ];
        await stepAndPaint(page, 50); // a state apart from the saved one
        const before = await pageState(page);
        const message = history.locator('.history-message');
        for (const file of files) {
            await test.step(file.name, async () => {
                await history.locator('input[type=file]').setInputFiles({
                    name: 'welt.png',
                    mimeType: 'image/png',
                    buffer: file.buffer,
                });
                await expect(message).toBeVisible();
                // The desktop's German refusal: the file, why, and that nothing changed.
                const text = await message.textContent();
                expect(text).toMatch(/^Die Datei „welt\.png“ wurde nicht geladen: /);
                expect(text).toMatch(file.reason);
                expect(text).toMatch(/Die bisherige Welt bleibt, wie sie war\.$/);
                expect(await pageState(page)).toEqual(before);
            });
        }
    });
});

// The width and height of a PNG, from its header.
function decodePngHeader(bytes) {
    expect(bytes.subarray(1, 4).toString('latin1')).toBe('PNG');
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}
