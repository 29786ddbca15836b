// What the browser tests share: opening the page, reading the field's canvas, and the native
// runner (build/runner/wimmelfeld-run) that the page's worlds are compared with.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

// Set by web/playwright.config.js; the tests run from web/ otherwise.
export const repoRoot = process.env.WIMMELFELD_ROOT || path.resolve(process.cwd(), '..');
export const siteDir = path.join(repoRoot, 'build-web', 'site');
export const runnerPath =
    process.env.WIMMELFELD_RUNNER || path.join(repoRoot, 'build', 'runner', 'wimmelfeld-run');

export const FieldWidth = 800;
export const FieldHeight = 600;
// The field's colours as the canvas holds them (R, G, B).
export const FieldRgb = [44, 61, 88];
export const FoodRgb = [128, 128, 128];
export const BeastRgb = [255, 255, 0];

// Opens the page (with an address query such as "?seed=7") and waits until its run is ready.
// An error thrown in the page while it starts fails the test at once, with the page's message.
export async function openPage(page, query = '') {
    const errors = [];
    const onError = (error) => errors.push(error);
    page.on('pageerror', onError);
    try {
        await page.goto(`/${query}`);
        await page.waitForFunction(
            () => document.documentElement.dataset.ready === 'true' || window.__failed === true,
        ).catch((timeout) => { throw errors[0] || timeout; });
    } finally {
        page.off('pageerror', onError);
    }
    if (errors.length > 0)
        throw errors[0];
}

// Opens the page and goes past the information page to the field.
export async function openSimulation(page, query = '') {
    await openPage(page, query);
    await page.getByRole('button', { name: 'Simulation', exact: true }).click();
}

// Runs Count ticks straight through the run (the test's stand-in for waiting on the timer, which
// gives no fixed number of ticks), then waits until the page has painted them.
export async function stepAndPaint(page, count) {
    await page.evaluate((n) => window.wimmelfeld.run.step(n), count);
    await painted(page);
}

// Waits until the field has been painted with what the run holds now.
export async function painted(page) {
    await page.evaluate(
        () =>
            new Promise((resolve) => {
                window.wimmelfeld.app.redraw();
                // The page's own frame callback was asked for first and runs first.
                requestAnimationFrame(() => requestAnimationFrame(resolve));
            }),
    );
}

// The history as the page's chart reads it from the module (PageHistory): the rows' ticks and
// populations, the ticks of the changes and of the new common ancestors, and the ancestor now
// (null for none).
export async function historyColumns(page) {
    return page.evaluate(() => {
        const { Module, run } = window.wimmelfeld;
        const history = new Module.PageHistory();
        try {
            history.update(run, false, false, 150);
            const { rows, values, panels, changes, coalescences, mrcaTick } = history.columns();
            const column = (index) => Array.from(values.subarray(index * rows, (index + 1) * rows));
            // The ticks first, then the panels' lines, the population's first: all beasts.
            if (panels[0] !== 'population') throw new Error(`the first panel is ${panels[0]}`);
            return {
                ticks: column(0),
                population: column(1),
                changes: Array.from(changes),
                coalescences: Array.from(coalescences),
                mrcaTick: Number.isNaN(mrcaTick) ? null : mrcaTick,
            };
        } finally {
            history.delete();
        }
    });
}

// SHA-256 (hex) of the field canvas's RGBA bytes, as the page shows them.
export async function canvasDigest(page) {
    return page.evaluate(async () => {
        const canvas = document.querySelector('canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const digest = await crypto.subtle.digest('SHA-256', data);
        return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
    });
}

// The beasts seen on the canvas: the lower-right pixel (a beast's X, Y) of every whole 2 x 2
// yellow square, read from the canvas's pixels alone.
export async function beastsOnCanvas(page) {
    return page.evaluate(([width, height, rgb]) => {
        const canvas = document.querySelector('canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
        const yellow = (x, y) => {
            const i = 4 * (y * width + x);
            return data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2];
        };
        const found = [];
        for (let y = 1; y < height; ++y)
            for (let x = 1; x < width; ++x)
                if (yellow(x, y) && yellow(x - 1, y) && yellow(x, y - 1) && yellow(x - 1, y - 1))
                    found.push({ x, y });
        return found;
    }, [FieldWidth, FieldHeight, BeastRgb]);
}

// The colour (R, G, B) of canvas pixel x, y.
export async function canvasPixel(page, x, y) {
    return page.evaluate(([px, py]) => {
        const canvas = document.querySelector('canvas');
        return Array.from(canvas.getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3));
    }, [x, y]);
}

// The page coordinates of the middle of field pixel x, y.
export async function fieldPoint(page, x, y) {
    const box = await page.locator('canvas').first().boundingBox();
    return { x: box.x + x + 0.5, y: box.y + y + 0.5 };
}

export function sha256(bytes) {
    return createHash('sha256').update(bytes).digest('hex');
}

// Decodes an 8-bit, non-interlaced RGB or RGBA PNG (what the runner writes) into RGBA bytes.
export function decodePng(bytes) {
    const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
    if (!bytes.subarray(0, 8).equals(signature))
        throw new Error('not a PNG');
    let width = 0;
    let height = 0;
    let channels = 0;
    const idat = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const data = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            const [depth, colour, , , interlace] = data.subarray(8, 13);
            if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
                throw new Error(`PNG form not read here: depth ${depth}, colour ${colour}`);
            channels = colour === 2 ? 3 : 4;
        } else if (type === 'IDAT') {
            idat.push(data);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rgba = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0;
            const b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a);
                const pb = Math.abs(p - b);
                const pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
            line[i] = (line[i] + add) & 0xff;
        }
        for (let x = 0; x < width; ++x) {
            const o = 4 * (y * width + x);
            rgba[o] = line[x * channels];
            rgba[o + 1] = line[x * channels + 1];
            rgba[o + 2] = line[x * channels + 2];
            rgba[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
        }
        previous = line;
    }
    return { width, height, rgba };
}

// Runs the native runner with Args; its standard output.
export function runNative(args) {
    if (!fs.existsSync(runnerPath))
        throw new Error(`${runnerPath} is missing: build the native program first (cmake --build build)`);
    return execFileSync(runnerPath, args, { maxBuffer: 64 << 20 });
}

// The native runner's world after Ticks ticks of `wimmelfeld-run --seed Seed --set Set`: its
// population, the digest of its field's RGBA bytes and its last history row (by column name).
export function nativeWorld({ seed, ticks, set = '' }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmelfeld-page-'));
    try {
        const picture = path.join(folder, 'field.png');
        const args = ['--seed', String(seed), '--ticks', String(ticks), '--every', String(ticks),
            '--picture', picture];
        if (set !== '')
            args.push('--set', set);
        // The history's rows on standard output, the header first.
        const lines = runNative(args).toString('utf8').trim().split('\n');
        const png = decodePng(fs.readFileSync(picture));
        const names = lines[0].split(',');
        const values = lines[lines.length - 1].split(',');
        const row = Object.fromEntries(names.map((name, i) => [name, values[i]]));
        return { population: Number(row.population), digest: sha256(png.rgba), row };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// The runner going on from a world file: `wimmelfeld-run --load FILE --ticks Ticks`. Returns
// the digest of its field's RGBA bytes and the world file it saves after those ticks.
export function nativeGoOn(worldBytes, ticks) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmelfeld-page-'));
    try {
        const loaded = path.join(folder, 'loaded.png');
        const picture = path.join(folder, 'field.png');
        const saved = path.join(folder, 'saved.png');
        fs.writeFileSync(loaded, worldBytes);
        runNative(['--load', loaded, '--ticks', String(ticks), '--every', String(Math.max(ticks, 1)),
            '--picture', picture, '--save', saved]);
        return { digest: sha256(decodePng(fs.readFileSync(picture)).rgba), saved: fs.readFileSync(saved) };
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// The world file the runner saves after Ticks ticks of --seed Seed.
export function nativeSave({ seed, ticks }) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmelfeld-page-'));
    try {
        const saved = path.join(folder, 'saved.png');
        runNative(['--seed', String(seed), '--ticks', String(ticks), '--every', String(ticks), '--save', saved]);
        return fs.readFileSync(saved);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}
