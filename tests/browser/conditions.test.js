// The dialog "Bedingungen" in the page: its fields and presets as the desktop's, a preset put in
// force at once and changing only what it names, values applied with "Übernehmen" or the Enter key to the same world as the
// page's address and the native runner give, values out of range refused with nothing changed,
// the garden's centre limited by its radius as on the desktop, the run's refusals in German,
// "Verwerfen" and "Schließen".
import { expect, test } from '@playwright/test';

import { canvasDigest, nativeWorld, openSimulation, painted, stepAndPaint } from './helpers.js';

// Digits grouped in threes by a narrow no-break space, as the dialog shows ranges.
function grouped(value) {
    return String(value).replace(/\B(?=(\d{3})+(?!\d))/g, '\u202F');
}

async function conditions(page) {
    return page.evaluate(() => {
        const values = {};
        for (const field of JSON.parse(window.wimmelfeld.run.conditionsJson()).fields) values[field.name] = field.value;
        return values;
    });
}

// The page with its dialog open, from the history's "Bedingungen …".
async function openDialog(page, query = '?seed=7') {
    await openSimulation(page, query);
    await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
    await page.locator('#history').getByRole('button', { name: 'Bedingungen …' }).click();
    const dialog = page.locator('#conditions');
    await expect(dialog).toBeVisible();
    return dialog;
}

function field(dialog, name) {
    return dialog.locator(`#condition-${name}`);
}

// The centre's ranges that the default radius, 49, leaves (GardenXRange, GardenYRange): the
// garden's disc on the field, the last seeded beast's box in columns 5..799 and rows 5..599.
const CentreRanges = { 'garden-x': '49 bis 750 bei Radius 49', 'garden-y': '49 bis 550 bei Radius 49' };

// The defaults, as the desktop's rules have them.
const Defaults = {
    'open-drops': 2,
    'garden-drops': 4,
    'garden-x': 100,
    'garden-y': 100,
    'garden-radius': 49,
    'mutation-step': 1,
};

test.describe('the conditions dialog', () => {
    test('shows every condition with its label, unit and range, and the presets with their meaning', async ({ page }) => {
        const dialog = await openDialog(page);
        const { fields, presets } = await page.evaluate(() => JSON.parse(window.wimmelfeld.run.conditionsJson()));
        expect(fields.length).toBe(14);
        for (const condition of fields) {
            const row = dialog.locator(`.conditions-row[data-name="${condition.name}"]`);
            await expect(row.locator('label')).toHaveText(condition.label);
            await expect(row).toContainText(condition.unit);
            await expect(row.locator('.conditions-range')).toHaveText(
                CentreRanges[condition.name] || `${grouped(condition.min)} bis ${grouped(condition.max)}`,
            );
            await expect(field(dialog, condition.name)).toHaveValue(String(condition.value));
        }
        await expect(dialog.locator('.conditions-row[data-name="garden-radius"] label')).toHaveText('Gartenradius');
        await expect(dialog.locator('.conditions-preset-button')).toHaveText([
            'Grundeinstellung',
            'Ohne Garten',
            'Großer Garten',
            'Garten in der Mitte',
            'Armes Feld',
            'Ohne Mutation',
        ]);
        for (const preset of presets)
            await expect(dialog.locator('.conditions-preset', { hasText: preset.name })).toContainText(preset.meaning);
    });

    // Each preset is the defaults with one thing changed, as on the desktop.
    const presets = [
        { name: 'Ohne Garten', changed: { 'garden-drops': 0, 'open-drops': 6 }, summary: 'Bedingungen: Tropfen im Feld 6, Tropfen im Garten 0' },
        { name: 'Großer Garten', changed: { 'garden-radius': 80 }, summary: 'Bedingungen: Gartenradius 80' },
        { name: 'Garten in der Mitte', changed: { 'garden-x': 400, 'garden-y': 300 }, summary: 'Bedingungen: Garten X 400, Garten Y 300' },
        { name: 'Armes Feld', changed: { 'open-drops': 1 }, summary: 'Bedingungen: Tropfen im Feld 1' },
        { name: 'Ohne Mutation', changed: { 'mutation-step': 0 }, summary: 'Bedingungen: Mutationsschritt 0' },
    ];
    for (const preset of presets)
        test(`puts "${preset.name}" in force at once, and "Grundeinstellung" back`, async ({ page }) => {
            const dialog = await openDialog(page);
            await dialog.getByRole('button', { name: preset.name, exact: true }).click();
            const inForce = await conditions(page);
            expect(inForce).toMatchObject({ ...Defaults, ...preset.changed });
            for (const [name, value] of Object.entries(preset.changed)) await expect(field(dialog, name)).toHaveValue(String(value));
            await page.evaluate(() => window.wimmelfeld.app.showHistory());
            await expect(page.locator('#history .history-conditions')).toHaveText(preset.summary);

            await dialog.getByRole('button', { name: 'Grundeinstellung', exact: true }).click();
            expect(await conditions(page)).toMatchObject(Defaults);
            await page.evaluate(() => window.wimmelfeld.app.showHistory());
            await expect(page.locator('#history .history-conditions')).toBeHidden();
        });

    // The desktop's rule (WithPreset), from the module: a preset changes what it names, moves a
    // centre its radius leaves no room for as far as it must, and leaves the rest in force and
    // what was typed but not applied as typed.
    test('changes with a preset only what it names, and says so in its tooltip', async ({ page }) => {
        const dialog = await openDialog(page, '?seed=7&garden-radius=0&garden-x=30&open-drops=4');
        const { presets } = await page.evaluate(() => JSON.parse(window.wimmelfeld.run.conditionsJson()));
        for (const preset of presets)
            await expect(dialog.getByRole('button', { name: preset.name, exact: true })).toHaveAttribute('title', preset.toolTip);
        const large = dialog.getByRole('button', { name: 'Großer Garten', exact: true });
        await expect(large).toHaveAttribute('title', /\nÄndert nur: Gartenradius; alle anderen Werte bleiben, wie sie sind\.$/);
        await expect(dialog.getByRole('button', { name: 'Grundeinstellung', exact: true })).toHaveAttribute(
            'title',
            /\nSetzt jeden Wert auf den Anfang zurück\.$/,
        );

        await field(dialog, 'food-energy').fill('25'); // typed, not applied
        await large.click();
        const inForce = { ...Defaults, 'open-drops': 4, 'garden-radius': 80, 'garden-x': 80, 'food-energy': 40 };
        expect(await conditions(page)).toMatchObject(inForce);
        await expect(field(dialog, 'garden-radius')).toHaveValue('80');
        await expect(field(dialog, 'garden-x')).toHaveValue('80');
        await expect(field(dialog, 'open-drops')).toHaveValue('4');
        await expect(field(dialog, 'food-energy')).toHaveValue('25');
        // The typed value is applied with the rest as the preset left it.
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        expect(await conditions(page)).toMatchObject({ ...inForce, 'food-energy': 25 });

        // The control names every value, the typed ones too.
        await field(dialog, 'step-cost').fill('9');
        await dialog.getByRole('button', { name: 'Grundeinstellung', exact: true }).click();
        const defaults = await page.evaluate(() => {
            const values = {};
            for (const field of JSON.parse(window.wimmelfeld.run.conditionsJson()).fields) values[field.name] = field.default;
            return values;
        });
        expect(await conditions(page)).toEqual(defaults);
        await expect(field(dialog, 'step-cost')).toHaveValue(String(defaults['step-cost']));
        await expect(field(dialog, 'food-energy')).toHaveValue('40');
    });

    test('gives with "Übernehmen" the new world of the address and of the native runner', async ({ browser }) => {
        const ticks = 1500;
        // The dialog's way: the seed from the address, the radius typed and applied.
        const typed = await browser.newPage();
        const dialog = await openDialog(typed, '?seed=7');
        await field(dialog, 'garden-radius').fill('20');
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        expect((await conditions(typed))['garden-radius']).toBe(20);
        await dialog.getByRole('button', { name: 'Schließen' }).click();
        await expect(dialog).toBeHidden();
        await typed.getByRole('button', { name: 'Neu', exact: true }).click();
        await stepAndPaint(typed, ticks);

        // The address's way.
        const linked = await browser.newPage();
        await openSimulation(linked, '?seed=7&garden-radius=20');
        await linked.getByRole('button', { name: 'Neu', exact: true }).click();
        await stepAndPaint(linked, ticks);

        const state = async (page) => ({
            population: await page.evaluate(() => window.wimmelfeld.run.population()),
            digest: await canvasDigest(page),
        });
        const fromDialog = await state(typed);
        expect(fromDialog).toEqual(await state(linked));
        const native = nativeWorld({ seed: 7, ticks, set: 'garden-radius=20' });
        expect(fromDialog).toEqual({ population: native.population, digest: native.digest });
    });

    test('names a new world\'s condition as waiting for "Neu" until the next new world', async ({ page }) => {
        const dialog = await openDialog(page);
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await field(dialog, 'showers').fill('4000');
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        const summary = page.locator('#history .history-conditions');
        await page.evaluate(() => window.wimmelfeld.app.showHistory());
        await expect(summary).toHaveText('Bedingungen: Grundeinstellung; bei „Neu“: Schauer der neuen Welt 4\u202F000');
        await page.getByRole('button', { name: 'Neu', exact: true }).click();
        await page.evaluate(() => window.wimmelfeld.app.showHistory());
        await expect(summary).toHaveText('Bedingungen: Schauer der neuen Welt 4\u202F000');
    });

    test('applies the fields with the Enter key', async ({ page }) => {
        const dialog = await openDialog(page);
        await field(dialog, 'food-energy').fill('500');
        await field(dialog, 'food-energy').press('Enter');
        expect((await conditions(page))['food-energy']).toBe(500);
    });

    const refused = [
        { name: 'above its range', value: '300' },
        { name: 'below its range', value: '-1' },
        { name: 'not whole', value: '12.5' },
        { name: 'empty', value: '' },
    ];
    for (const entry of refused)
        test(`refuses a garden radius ${entry.name} and changes nothing`, async ({ page }) => {
            const dialog = await openDialog(page);
            const before = await conditions(page);
            await field(dialog, 'food-energy').fill('700'); // applied only with the radius
            await field(dialog, 'garden-radius').fill(entry.value);
            await dialog.getByRole('button', { name: 'Übernehmen' }).click();
            // Back at the last value it held, as the desktop's number field goes back.
            await expect(field(dialog, 'garden-radius')).toHaveValue('49');
            await expect(dialog.locator('.conditions-row[data-name="garden-radius"] .conditions-refusal')).toContainText(
                'Gartenradius nimmt ganze Zahlen von 0 bis 299',
            );
            await expect(dialog.locator('.conditions-message')).toHaveText(/nicht übernommen/);
            expect(await conditions(page)).toEqual(before);
        });

    test('refuses a garden centre that the radius leaves no room for, with nothing changed', async ({ page }) => {
        const dialog = await openDialog(page);
        const before = await conditions(page);
        await field(dialog, 'garden-radius').fill('200');
        await field(dialog, 'garden-x').fill('50');
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        // The range in force is the one the radius typed leaves: 200 to 799 - 200.
        await expect(dialog.locator('.conditions-row[data-name="garden-x"] .conditions-refusal')).toHaveText(
            '„50“ nicht übernommen: Garten X nimmt ganze Zahlen von 200 bis 599 bei Radius 200.',
        );
        await expect(dialog.locator('.conditions-message')).toHaveText(/^Die Bedingungen wurden nicht übernommen: .+/);
        expect(await conditions(page)).toEqual(before);
    });

    test('limits the garden\'s centre by the radius as it is typed, and moves a centre outside to the nearer end', async ({ page }) => {
        const dialog = await openDialog(page);
        const range = (name) => dialog.locator(`.conditions-row[data-name="${name}"] .conditions-range`);
        await field(dialog, 'garden-x').fill('750'); // the right end at the default radius
        await field(dialog, 'garden-radius').fill('100');
        // Columns 100 to 799 - 100, rows 100 to 599 - 100: the disc keeps to the field.
        await expect(range('garden-x')).toHaveText('100 bis 699 bei Radius 100');
        await expect(range('garden-y')).toHaveText('100 bis 499 bei Radius 100');
        await expect(field(dialog, 'garden-x')).toHaveValue('699');
        await expect(field(dialog, 'garden-y')).toHaveValue('100');
        await expect(field(dialog, 'garden-x')).toHaveAttribute('max', '699');
        await expect(field(dialog, 'garden-y')).toHaveAttribute('min', '100');
        // A radius the field does not take leaves the ranges of the one it goes back to.
        await field(dialog, 'garden-radius').fill('300');
        await expect(range('garden-x')).toHaveText(CentreRanges['garden-x']);
        await field(dialog, 'garden-radius').fill('100');
        await dialog.getByRole('button', { name: 'Übernehmen' }).click();
        expect(await conditions(page)).toMatchObject({ 'garden-radius': 100, 'garden-x': 699, 'garden-y': 100 });
        await expect(dialog.locator('.conditions-message')).toBeHidden();
        // A smaller radius widens the ranges and moves nothing.
        await field(dialog, 'garden-radius').fill('10');
        await expect(range('garden-x')).toHaveText('25 bis 780 bei Radius 10');
        await expect(field(dialog, 'garden-x')).toHaveValue('699');
    });

    // The run's own checks, in German as the rest of the page: conditions from the address that no
    // field stands between.
    const runRefusals = [
        {
            query: '?seed=7&garden-x=790',
            reason: 'Garten X nimmt ganze Zahlen von 49 bis 750 bei Radius 49, nicht 790; Garten und Startfeld des letzten Tiers müssen ins Feld passen.',
        },
        {
            query: '?seed=7&garden-radius=150&garden-x=300&garden-y=500',
            reason: 'Garten Y nimmt ganze Zahlen von 150 bis 449 bei Radius 150, nicht 500; Garten und Startfeld des letzten Tiers müssen ins Feld passen.',
        },
        { query: '?seed=7&step-cost=2000', reason: 'Schrittkosten nimmt ganze Zahlen von 0 bis 1500, nicht 2000.' },
    ];
    for (const refusal of runRefusals)
        test(`refuses ${refusal.query} in German words`, async ({ page }) => {
            await openSimulation(page, refusal.query);
            const message = page.locator('#Message');
            await expect(message).toContainText('Die Bedingungen aus der Adresse wurden nicht übernommen');
            await expect(message).toContainText(refusal.reason);
            // Said once: the address's words, then the run's reason.
            await expect(message).not.toContainText('übernommen: Die Bedingungen');
            // None of the runner's English words.
            await expect(message).not.toContainText(/allowed|with garden-radius|inside the field/);
            expect(await conditions(page)).toMatchObject(Defaults);
        });

    test('"Verwerfen" shows the conditions in force again, "Schließen" closes', async ({ page }) => {
        const dialog = await openDialog(page);
        await field(dialog, 'step-cost').fill('9');
        await dialog.getByRole('button', { name: 'Verwerfen' }).click();
        const inForce = await conditions(page);
        await expect(field(dialog, 'step-cost')).toHaveValue(String(inForce['step-cost']));
        expect(inForce['step-cost']).not.toBe(9);
        await dialog.getByRole('button', { name: 'Schließen' }).click();
        await expect(dialog).toBeHidden();
        await painted(page);
        expect(await conditions(page)).toEqual(inForce);
    });
});
