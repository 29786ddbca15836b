// The page without network and without a web server: the site kept by its service worker (a
// reload offline, then "Neu" and "Weiter" make the runner's world), the app's manifest and
// icons, the single wimmelfeld.html opened via file://, and the German message where the site's
// separate files are opened via file://.
import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { canvasDigest, decodePng, nativeWorld, openPage, painted, siteDir, stepAndPaint } from './helpers.js';

const button = (page, name) => page.getByRole('button', { name, exact: true });
const ticks = (page) => page.evaluate(() => window.wimmelfeld.run.ticks());

// Waits for a page opened from the file at Address (a file: URL) to be ready, failing at once
// on an error thrown in it.
async function openFile(page, address) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(address);
    await page
        .waitForFunction(() => document.documentElement.dataset.ready === 'true' || window.__failed === true)
        .catch((timeout) => { throw errors[0] || timeout; });
    if (errors.length > 0) throw errors[0];
}

// "Neu", "Weiter" until the page's clock has counted some ticks, "Pause": the world shown is the
// runner's world of Seed after as many ticks.
async function expectRunnersWorldAfterRunning(page, seed) {
    await button(page, 'Neu').click();
    await button(page, 'Weiter').click();
    await expect.poll(() => ticks(page)).toBeGreaterThan(10);
    await button(page, 'Pause').click();
    const ran = await ticks(page);
    await painted(page);
    const native = nativeWorld({ seed, ticks: ran });
    await expect(page.locator('#Edit1')).toHaveValue(String(native.population));
    expect(await canvasDigest(page)).toBe(native.digest);
}

test.describe('the site kept by its service worker', () => {
    test('after the first load a reload works offline, and "Neu" and "Weiter" make the seed\'s world', async ({ page, context }) => {
        await openPage(page, '?seed=7');
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        await context.setOffline(true);
        // Offline indeed: the server is not reached.
        expect(await page.evaluate(() => fetch('/index.html?no-cache', { cache: 'no-store' }).then(() => 'reached', () => 'failed')))
            .toBe('failed');
        const reloaded = await page.reload();
        expect(reloaded.fromServiceWorker()).toBe(true);
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' || window.__failed === true);
        expect(await page.evaluate(() => window.__failed === true)).toBe(false);
        await expect(page.locator('#Message')).toBeHidden();
        await button(page, 'Simulation').click();
        await expect(page.locator('#SeedEdit')).toHaveValue('7');
        await expectRunnersWorldAfterRunning(page, 7);
    });

    test('keeps every file of the site in one cache named by the site\'s version', async ({ page }) => {
        await openPage(page);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        const kept = await page.evaluate(async () => {
            const names = await caches.keys();
            const cache = await caches.open(names[0]);
            const requests = await cache.keys();
            return { names, files: requests.map((request) => new URL(request.url).pathname) };
        });
        const worker = fs.readFileSync(path.join(siteDir, 'sw.js'), 'utf8');
        const version = /const version = "([0-9a-f]{16})"/.exec(worker);
        expect(version).not.toBeNull();
        expect(kept.names).toEqual([`wimmelfeld-${version[1]}`]);
        const site = fs.readdirSync(siteDir).filter((name) => name !== 'sw.js' && name !== 'wimmelfeld.html');
        expect(kept.files.sort()).toEqual(['/', ...site.map((name) => `/${name}`)].sort());
    });

    test('the manifest names the app in German, opens it standalone and gives icons of 192 and 512 px', async ({ page }) => {
        await openPage(page);
        const href = await page.locator('link[rel="manifest"]').getAttribute('href');
        const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, href), 'utf8'));
        expect(manifest).toMatchObject({ name: 'Wimmelfeld', lang: 'de', display: 'standalone', start_url: './' });
        expect(manifest.description).toMatch(/Tiere/);
        const sizes = [];
        for (const icon of manifest.icons) {
            const { width, height } = decodePng(fs.readFileSync(path.join(siteDir, icon.src)));
            expect(icon.sizes).toBe(`${width}x${height}`);
            sizes.push(width);
        }
        expect(sizes.sort((a, b) => a - b)).toEqual([192, 512]);
    });
});

test.describe('from a disk', () => {
    test('the single wimmelfeld.html opened via file:// makes the runner\'s world of a seed, asking no server', async ({ page }) => {
        const outside = [];
        page.on('request', (request) => {
            if (!/^(file|data|blob):/.test(request.url())) outside.push(request.url());
        });
        await openFile(page, `${pathToFileURL(path.join(siteDir, 'wimmelfeld.html')).href}?seed=7`);
        expect(await page.evaluate(() => window.__failed === true)).toBe(false);
        await expect(page.locator('#Message')).toBeHidden();
        await button(page, 'Simulation').click();
        await expect(page.locator('#SeedEdit')).toHaveValue('7');
        await button(page, 'Neu').click();
        await stepAndPaint(page, 3000);
        const native = nativeWorld({ seed: 7, ticks: 3000 });
        await expect(page.locator('#Edit1')).toHaveValue(String(native.population));
        expect(await canvasDigest(page)).toBe(native.digest);
        // The pictures are in the file too.
        expect(await page.locator('#Image2').evaluate((image) => image.complete && image.naturalWidth)).toBe(840);
        expect(outside).toEqual([]);
    });

    test('the site\'s separate files opened via file:// say in German what to do instead', async ({ page }) => {
        await openFile(page, pathToFileURL(path.join(siteDir, 'index.html')).href);
        expect(await page.evaluate(() => window.__failed === true)).toBe(true);
        const message = page.locator('#Message');
        await expect(message).toBeVisible();
        await expect(message).toContainText('über einen Webserver geöffnet werden');
        await expect(message).toContainText('wimmelfeld.html');
    });
});
