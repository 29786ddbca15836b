// "Film aufnehmen …" in the page's history: a film of the field as the browser records it,
// taken as a download and read back with the project's own film reader
// (build/tests/film/wimmelfeld-film-frame, libavformat), through a running world, a paused one,
// "Neu" and a world loaded; and a browser without MediaRecorder told why it cannot record.
import { expect, test } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { FieldHeight, FieldRgb, FieldWidth, decodePng, nativeSave, openSimulation, repoRoot } from './helpers.js';

const filmFramePath = path.join(repoRoot, 'build', 'tests', 'film', 'wimmelfeld-film-frame');

// Read(film, folder) on the film of Bytes written to a file in a folder of its own.
function withFilm(bytes, read) {
    if (!fs.existsSync(filmFramePath))
        throw new Error(`${filmFramePath} is missing: build the native program first (cmake --build build)`);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wimmelfeld-film-'));
    try {
        const film = path.join(folder, 'film.webm');
        fs.writeFileSync(film, bytes);
        return read(film, folder);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

// Frame Index (from 0) of the film in Bytes as the native reader decodes it: {width, height,
// rgba}. The reader fails on a film it cannot decode, on one that is not 800 x 600 and on one
// with fewer frames than Index + 1.
function filmFrame(bytes, index) {
    return withFilm(bytes, (film, folder) => {
        const picture = path.join(folder, 'frame.png');
        execFileSync(filmFramePath, [film, String(index), picture], { stdio: ['ignore', 'ignore', 'pipe'] });
        return decodePng(fs.readFileSync(picture));
    });
}

// The number of frames of the film in Bytes, as the native reader decodes them.
function filmFrameCount(bytes) {
    return withFilm(bytes, (film) =>
        Number(execFileSync(filmFramePath, ['--count', film], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] })),
    );
}


// The share of a frame's pixels near the field's colour: nine in ten of a film of the field (as
// of the canvas), none of a film of a blank or a wrong canvas. The film's colours come back some
// ten levels darker (the browser's conversion to YUV is not quite the BT.709 the reader
// assumes), well within the tolerance.
function fieldShare({ rgba }) {
    let near = 0;
    for (let i = 0; i < rgba.length; i += 4)
        if (FieldRgb.every((value, channel) => Math.abs(rgba[i + channel] - value) <= 24))
            ++near;
    return near / (rgba.length / 4);
}

// A new world of seed 7 with the history shown, waiting for "Weiter".
async function openHistory(page) {
    await openSimulation(page, '?seed=7');
    await page.getByRole('button', { name: 'Neu', exact: true }).click();
    await page.getByRole('button', { name: 'Verlauf', exact: true }).click();
    const history = page.locator('#history');
    await expect(history).toBeVisible();
    return history;
}

// The seconds the film's label counts ("Film: 1:05" is 65), or null when it reads otherwise.
async function filmSeconds(label) {
    const match = /^Film: (\d+):([0-5]\d)$/.exec(await label.textContent());
    return match ? Number(match[1]) * 60 + Number(match[2]) : null;
}

// "Film aufnehmen …" and, from the list it opens, Format, named as the desktop's file filter.
async function startFilm(history, format) {
    await history.getByRole('button', { name: 'Film aufnehmen …' }).click();
    await history.getByRole('menuitem', { name: format }).click();
}

// The formats the film's list offers, as {label, title}, read without opening it.
async function offeredFormats(history) {
    const items = history.locator('.history-film-length + .history-format-box [role=menuitem]');
    return items.evaluateAll((nodes) => nodes.map((node) => ({ label: node.textContent, title: node.title })));
}

// Records in Format until the film's label reads at least Seconds, doing During meanwhile
// (after the first second), then stops; the download, its bytes and the frames the page took
// by its clock ({frames, milliseconds}).
async function record(page, history, { format, seconds = 2, during = async () => {} }) {
    const label = history.locator('.history-film-length');
    await expect(label).toBeHidden();
    await startFilm(history, format);
    const stopButton = history.getByRole('button', { name: 'Aufnahme beenden' });
    await expect(stopButton).toBeVisible();
    await expect(label).toBeVisible();
    expect(await filmSeconds(label)).not.toBeNull();
    // The label counts the film's seconds; a loaded machine may take longer to get there.
    const counted = (least) => expect.poll(() => filmSeconds(label), { timeout: 20_000 }).toBeGreaterThanOrEqual(least);
    await counted(1);
    await during();
    await counted(seconds);
    await expect(stopButton).toBeVisible(); // still recording
    const [download] = await Promise.all([page.waitForEvent('download'), stopButton.click()]);
    // The click that ends a film opens no list of formats.
    await expect(history.locator('.history-film-length + .history-format-box [role=menu]')).toBeHidden();
    await expect(history.getByRole('button', { name: 'Film aufnehmen …' })).toBeEnabled();
    await expect(label).toBeHidden();
    await expect(history.locator('.history-message')).toBeHidden();
    const taken = await page.evaluate(() => window.wimmelfeld.film());
    return { download, bytes: fs.readFileSync(await download.path()), taken };
}

test.describe('Film aufnehmen', () => {
    // Each format the browser offers, by its file's first bytes; the WebM decoded as well (the
    // native reader takes only the films' yuv420p, which a browser's MP4 need not be).
    const formats = [
        { format: 'WebM-Filme (*.webm)', file: 'film.webm', magic: [0, Buffer.from([0x1a, 0x45, 0xdf, 0xa3])], decode: true },
        { format: 'MP4-Filme (*.mp4)', file: 'film.mp4', magic: [4, Buffer.from('ftyp')], decode: false },
    ];
    for (const { format, file, magic, decode } of formats) {
        test(`records the running field as ${format}`, async ({ page }) => {
            const history = await openHistory(page);
            const offered = await offeredFormats(history);
            // Chromium records VP9; the codec is named in the entry's tooltip.
            expect(offered).toContainEqual({ label: 'WebM-Filme (*.webm)', title: 'WebM (VP9)' });
            test.skip(!offered.some((entry) => entry.label === format), `this browser does not record ${format}`);
            await page.getByRole('button', { name: 'Weiter', exact: true }).click();
            const { download, bytes, taken } = await record(page, history, { format });
            expect(download.suggestedFilename()).toBe(file);
            const [at, expected] = magic;
            expect(bytes.subarray(at, at + expected.length)).toEqual(expected);
            if (decode) {
                // Only frames the page took by its clock, none for the world's drawings (some
                // 60 a second); the browser's encoder may drop some of them on a busy machine.
                expect(filmFrameCount(bytes)).toBeLessThanOrEqual(taken.frames);
                const frame = filmFrame(bytes, 0);
                expect([frame.width, frame.height]).toEqual([FieldWidth, FieldHeight]);
                expect(fieldShare(frame)).toBeGreaterThan(0.75);
            }
        });
    }

    test('records a steady film of a paused world on through "Neu" and a world loaded', async ({ page }) => {
        const history = await openHistory(page);
        const world = nativeSave({ seed: 3, ticks: 500 });
        const seconds = 3;
        const { bytes, taken } = await record(page, history, {
            format: 'WebM-Filme (*.webm)',
            seconds,
            during: async () => {
                await page.getByRole('button', { name: 'Neu', exact: true }).click();
                await history.locator('input[type=file]').setInputFiles({
                    name: 'welt.png',
                    mimeType: 'image/png',
                    buffer: world,
                });
                await expect(history.locator('.history-tick')).toHaveText('Takt: 500');
            },
        });
        // The page took its frames by its own clock, on to the 1/30 s before the label read
        // three seconds, though the field changed only twice: a film of the drawings would
        // hold three frames. A page held up takes fewer (one for the frames it missed), and
        // the browser's encoder may drop some on a busy machine, so the counts are the page's
        // and the film's, not the wall's.
        expect(taken.milliseconds).toBeGreaterThanOrEqual(seconds * 1000 - 1000 / 30);
        const frames = filmFrameCount(bytes);
        expect(frames).toBeGreaterThan(3);
        expect(frames).toBeLessThanOrEqual(taken.frames);
        const frame = filmFrame(bytes, frames - 1);
        expect([frame.width, frame.height]).toEqual([FieldWidth, FieldHeight]);
        expect(fieldShare(frame)).toBeGreaterThan(0.75);
    });

    test('is off, saying why, in a browser without MediaRecorder', async ({ page }) => {
        await page.addInitScript(() => {
            delete window.MediaRecorder;
        });
        const history = await openHistory(page);
        const button = history.getByRole('button', { name: 'Film aufnehmen …' });
        await expect(button).toBeDisabled();
        await expect(button).toHaveAttribute('title', /^Dieser Browser kann keine Filme aufnehmen: ihm fehlt MediaRecorder/);
        expect(await offeredFormats(history)).toEqual([]);
    });

    // The browser's recorder failing, in a stand-in that lets the real one record: the page says
    // so in German with the browser's reason, offers no file and is ready for the next film.
    const faults = [
        {
            name: 'refuses to start',
            recorder: () => {
                window.MediaRecorder = class extends window.MediaRecorder {
                    start() {
                        throw new DOMException('The encoder is busy', 'NotSupportedError');
                    }
                };
            },
            message: 'Der Film konnte nicht begonnen werden: der Browser meldet „The encoder is busy“.',
        },
        {
            name: 'fails while recording',
            recorder: () => {
                window.MediaRecorder = class extends window.MediaRecorder {
                    start(timeslice) {
                        super.start(timeslice);
                        // As a recorder that fails: its error, then it stops by itself.
                        setTimeout(() => {
                            this.dispatchEvent(new ErrorEvent('error', { error: new DOMException('Disk full', 'UnknownError') }));
                            this.stop();
                        }, 1000);
                    }
                };
            },
            message: 'Die Aufnahme wurde abgebrochen: der Browser meldet „Disk full“. Es ist keine Datei entstanden.',
        },
    ];
    for (const fault of faults) {
        test(`says so when the recorder ${fault.name}`, async ({ page }) => {
            await page.addInitScript(fault.recorder);
            const history = await openHistory(page);
            let downloads = 0;
            page.on('download', () => ++downloads);
            await startFilm(history, 'WebM-Filme (*.webm)');
            await expect(history.locator('.history-message')).toHaveText(fault.message, { timeout: 20_000 });
            await expect(history.getByRole('button', { name: 'Film aufnehmen …' })).toBeEnabled();
            await expect(history.locator('.history-film-length')).toBeHidden();
            expect(downloads).toBe(0);
        });
    }
});
