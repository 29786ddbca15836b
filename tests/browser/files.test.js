// Files that say what they hold: a world file dropped on the page loads as "Welt laden …" does,
// and a file that is no world is refused wholly in German.
import { expect, test } from '@playwright/test';

import { canvasDigest, openSimulation, painted, stepAndPaint } from './helpers.js';

// Drops a file of Bytes named Name on the field, as a drag from the file manager does.
async function dropOnField(page, bytes, name) {
    await page.evaluate(
        ({ bytes, name }) => {
            const data = new DataTransfer();
            data.items.add(new File([new Uint8Array(bytes)], name, { type: 'image/png' }));
            const target = document.getElementById('Image1');
            for (const type of ['dragenter', 'dragover', 'drop'])
                target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }));
        },
        { bytes: [...bytes], name },
    );
}

async function state(page) {
    await painted(page);
    return {
        ticks: await page.evaluate(() => window.wimmelfeld.run.ticksText()),
        digest: await canvasDigest(page),
    };
}

test.describe('a world file dropped on the page', () => {
    test('loads as "Welt laden …" does, and the run goes on from it', async ({ page }) => {
        await openSimulation(page, '?seed=5');
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await stepAndPaint(page, 300);
        const saved = await page.evaluate(() => [...window.wimmelfeld.run.saveWorld()]);
        const before = await state(page);
        await stepAndPaint(page, 200);
        expect((await state(page)).ticks).toBe('500');

        await dropOnField(page, saved, 'welt-5-t300.png');
        await expect.poll(async () => (await state(page)).ticks).toBe('300');
        expect(await state(page)).toEqual(before);
        await expect(page.locator('#Message')).toBeHidden();
        // A loaded world is no seed's: the address loses its parameters, as after "Welt laden …".
        expect(new URL(page.url()).search).toBe('');
        // Still the same page: the browser did not open the file in its place.
        expect(await page.evaluate(() => typeof window.wimmelfeld)).toBe('object');
    });

    // Files whose checks give English particulars (libpng's, the reader's): none of them shown.
    const refusals = [
        { name: 'notiz.txt', make: () => Buffer.from('Das ist keine Welt.\n'), reason: 'sie ist kein PNG-Bild' },
        { name: 'halb.png', make: (saved) => saved.subarray(0, saved.length >> 1), reason: 'das Bild ist unvollständig oder beschädigt' },
    ];
    for (const refusal of refusals)
        test(`refuses ${refusal.name} wholly in German, the world unchanged`, async ({ page }) => {
            await openSimulation(page, '?seed=5');
            await page.getByRole('button', { name: 'Neu', exact: true }).click();
            await stepAndPaint(page, 100);
            const saved = Buffer.from(await page.evaluate(() => [...window.wimmelfeld.run.saveWorld()]));
            const before = await state(page);
            await dropOnField(page, refusal.make(saved), refusal.name);
            const message = page.locator('#Message');
            await expect(message).toBeVisible();
            await expect(message).toHaveText(
                `Die Datei „${refusal.name}“ wurde nicht geladen: ${refusal.reason}.\n\nDie bisherige Welt bleibt, wie sie war.`,
            );
            await expect(message).not.toContainText(/Einzelheiten|englisch|signature|PNG file/);
            expect(await state(page)).toEqual(before);
        });
});
