// The page without network and without a web server: the site kept by its service worker (a
// reload offline, then "Neu" and "Weiter" make the runner's world), the app's manifest and
// icons, the single wimmelfeld.html opened via file://, and the German message where the site's
// separate files are opened via file://.
import { expect, test } from '@playwright/test';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { canvasDigest, decodePng, nativeWorld, openPage, painted, siteDir, stepAndPaint } from './helpers.js';

const button = (page, name) => page.getByRole('button', { name, exact: true });
const ticks = (page) => page.evaluate(() => window.wimmelfeld.run.ticks());

// Opens Address (a file: URL, or the site's) and waits until the page is ready or has failed
// to start. An error thrown in a page that should start fails the test at once.
async function openAt(page, address, { mayFail = false } = {}) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(address);
    await page
        .waitForFunction(() => document.documentElement.dataset.ready === 'true' || window.__failed === true)
        .catch((timeout) => { throw errors[0] || timeout; });
    if (errors.length > 0 && !mayFail) throw errors[0];
}

// A static server of Folder on a free port of 127.0.0.1 ("/" is index.html, a query ignored).
async function serve(folder) {
    const types = {
        '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
        '.jpg': 'image/jpeg', '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
    };
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
        const file = path.join(folder, path.basename(name));
        if (!fs.existsSync(file)) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-cache' });
        response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return server;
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

    test('an updated site replaces the cache, and the old one is deleted', async ({ page, context }) => {
        // A copy of the site on a server of the test's own, so that its worker can change.
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmelfeld-site-'));
        fs.cpSync(siteDir, folder, { recursive: true });
        const server = await serve(folder);
        try {
            const address = `http://127.0.0.1:${server.address().port}/`;
            await openAt(page, address);
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
            const cacheNames = () => page.evaluate(() => caches.keys());
            const [before] = await cacheNames();
            // The next build's worker: another version over the same files.
            const worker = path.join(folder, 'sw.js');
            fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
                .replace(/const version = "[0-9a-f]{16}"/, 'const version = "0123456789abcdef"'));
            await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
            await expect.poll(cacheNames).toEqual(['wimmelfeld-0123456789abcdef']);
            expect(before).not.toBe('wimmelfeld-0123456789abcdef');
            // The new cache holds the site: a reload offline still starts the page.
            await context.setOffline(true);
            await openAt(page, address);
            expect(await page.evaluate(() => window.__failed === true)).toBe(false);
        } finally {
            await new Promise((resolve) => server.close(resolve));
            fs.rmSync(folder, { recursive: true, force: true });
        }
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
        const single = `${pathToFileURL(path.join(siteDir, 'wimmelfeld.html')).href}?seed=7`;
        // Every request but the file's own is for data inside it.
        const outside = [];
        page.on('request', (request) => {
            if (request.url() !== single && !/^(data|blob):/.test(request.url())) outside.push(request.url());
        });
        await openAt(page, single);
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

    // Where the page cannot start: how it is opened, and what its message must say.
    const cannotStart = [
        {
            name: 'the site\'s separate files opened via file://',
            open: (page) => openAt(page, pathToFileURL(path.join(siteDir, 'index.html')).href, { mayFail: true }),
            says: ['über einen Webserver geöffnet werden', 'wimmelfeld.html'],
        },
        {
            name: 'a browser without WebAssembly',
            open: async (page) => {
                await page.addInitScript(() => { delete globalThis.WebAssembly; });
                await openAt(page, '/', { mayFail: true });
            },
            says: ['ihm fehlt WebAssembly'],
        },
    ];
    for (const where of cannotStart) {
        test(`${where.name}: the page says in German what to do instead`, async ({ page }) => {
            await where.open(page);
            expect(await page.evaluate(() => window.__failed === true)).toBe(true);
            const message = page.locator('#Message');
            await expect(message).toBeVisible();
            for (const text of where.says) await expect(message).toContainText(text);
        });
    }
});
