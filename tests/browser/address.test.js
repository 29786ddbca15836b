// The page's address read as data: URLSearchParams's names and values reach the run as such and
// are refused as the runner refuses them after --set (no sign, not even "-0"; an encoded "&" is
// part of one value, never a second condition); a refused value is quoted shortened; the link
// written after "Neu" names the run's start, and the page says so when conditions changed since.
import { expect, test } from '@playwright/test';

import { openPage, openSimulation, stepAndPaint } from './helpers.js';

async function conditions(page) {
    return page.evaluate(() => {
        const values = {};
        for (const field of JSON.parse(window.wimmelfeld.run.conditionsJson()).fields) values[field.name] = field.value;
        return values;
    });
}

async function defaults(page) {
    return page.evaluate(() => {
        const values = {};
        for (const field of JSON.parse(window.wimmelfeld.run.conditionsJson()).fields) values[field.name] = field.default;
        return values;
    });
}

const Refused = 'Die Bedingungen aus der Adresse wurden nicht übernommen: ';
const LongValue = '7' + 'x'.repeat(5000) + 'Ende';

test.describe('the address read as data', () => {
    // Refused as a whole: nothing of the address's conditions is taken.
    const refusals = [
        { query: '?seed=1&garden-radius=-0', message: `${Refused}Gartenradius nimmt ganze Zahlen von 0 bis 299, nicht -0.` },
        { query: '?seed=1&garden-radius=%2B5', message: `${Refused}„+5“ ist für Gartenradius keine ganze Zahl (nur Ziffern 0 bis 9).` },
        { query: '?seed=1&garden-radius=+5', message: `${Refused}„ 5“ ist für Gartenradius keine ganze Zahl (nur Ziffern 0 bis 9).` },
        {
            // One value that holds "&" and "=", not two conditions.
            query: '?seed=1&garden-radius=20%26open-drops%3D6',
            message: `${Refused}„20&open-drops=6“ ist für Gartenradius keine ganze Zahl (nur Ziffern 0 bis 9).`,
        },
        { query: '?seed=1&garden-radius=', message: `${Refused}„“ ist für Gartenradius keine ganze Zahl (nur Ziffern 0 bis 9).` },
        { query: '?seed=1&garden-radius=20&garden-radius=30', message: `${Refused}Gartenradius (garden-radius) ist zweimal angegeben.` },
        { query: '?seed=1&open-drops=3&garden%3Dradius=20', message: `${Refused}Eine Bedingung „garden=radius“ gibt es nicht (gemeint: „garden-radius“?).` },
        { query: `?seed=1&garden-radius=${LongValue}`, message: /^Die Bedingungen aus der Adresse wurden nicht übernommen: „7x{50,}\.\.\.x+Ende“ ist für Gartenradius keine ganze Zahl/ },
        { query: `?seed=${'9'.repeat(5000)}`, message: /^Die Startzahl „9{50,}\.\.\.9+“ in der Adresse ist keine ganze Zahl/ },
    ];
    for (const refusal of refusals)
        test(`refuses ${refusal.query.slice(0, 60)} as the runner's --set does`, async ({ page }) => {
            await openPage(page, refusal.query);
            const message = page.locator('#Message');
            await expect(message).toBeVisible();
            if (typeof refusal.message === 'string') await expect(message).toHaveText(refusal.message);
            else await expect(message).toHaveText(refusal.message);
            // A refused value of 5000 characters is quoted shortened: the message stays a line.
            expect((await message.textContent()).length).toBeLessThan(300);
            expect(await conditions(page)).toEqual(await defaults(page));
        });

    // Taken: names and values decoded once, each as written.
    const taken = [
        { query: '?seed=7&garden%2Dradius=20&open-drops=%36', values: { 'garden-radius': 20, 'open-drops': 6 }, link: '?seed=7&open-drops=6&garden-radius=20' },
        { query: '?garden-radius=0&garden-x=30&seed=7', values: { 'garden-radius': 0, 'garden-x': 30 }, link: '?seed=7&garden-x=30&garden-radius=0' },
    ];
    for (const address of taken)
        test(`takes ${address.query} and links its start after "Neu"`, async ({ page }) => {
            await openSimulation(page, address.query);
            await expect(page.locator('#Message')).toBeHidden();
            expect(await conditions(page)).toMatchObject(address.values);
            await page.getByRole('button', { name: 'Neu', exact: true }).click();
            expect(new URL(page.url()).search).toBe(address.link);
        });

    test('the link after "Neu" makes the run\'s start; changed conditions are said, not linked', async ({ page, browser }) => {
        await openSimulation(page, '?seed=7&garden-radius=20');
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await stepAndPaint(page, 200);
        const start = new URL(page.url()).search;
        expect(start).toBe('?seed=7&garden-radius=20');

        // A change during the run through the dialog: the link stays the start's, and the page says so.
        await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
        await page.locator('#history').getByRole('button', { name: 'Bedingungen …' }).click();
        const dialog = page.locator('#conditions');
        await dialog.locator('#condition-step-cost').fill('2');
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        expect((await conditions(page))['step-cost']).toBe(2);
        expect(new URL(page.url()).search).toBe(start);
        await expect(page.locator('#Message')).toContainText('der Link in der Adresszeile macht den Start dieses Laufs');
        await expect(page.locator('#Message')).toContainText('nicht seinen jetzigen Stand');

        // The link opened elsewhere: the start's conditions, not the present's.
        const other = await browser.newPage();
        await openSimulation(other, start);
        expect(await conditions(other)).toMatchObject({ 'garden-radius': 20, 'step-cost': 1 });
        await other.close();

        // The next "Neu" starts with the changed conditions: the link names them, nothing is said.
        await dialog.getByRole('button', { name: 'Schließen' }).click();
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        expect(new URL(page.url()).search).toBe('?seed=7&garden-radius=20&step-cost=2');
        await expect(page.locator('#Message')).toBeHidden();
    });
});
