// The browser edition runs the desktop's world byte for byte: for several seeds and conditions
// the module gives the native runner's statistics rows, field PNG and world file, and a world
// saved by either runs on in the other to the same bytes.
//   node --no-experimental-fetch --test tests/web-node/   (after the native and the web build)
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';

import { bytes, loadModule, paintedPixels, pngPixels, runner, scratch } from './runs.mjs';

const Ticks = 60000;
const Every = 100; // the history's stride until 204 800 ticks: its rows are the runner's

// --set as the runner takes it, and as the page's address carries it.
const Cases = [
    { seed: 1, set: [] },
    { seed: 7, set: ['garden-radius=20'] },
    { seed: 123456789, set: ['open-drops=1', 'mutation-step=3'] },
    { seed: 4000000000, set: [] }, // above 2^31: a JavaScript number taken as uint32
];

let Module;
let space;
before(async () => {
    Module = await loadModule();
    space = scratch();
});
after(() => space.remove());

// A page's run: the seed and conditions given before "Neu", then Ticks ticks.
function pageRun(seed, set, ticks) {
    const run = new Module.WebRun();
    run.randomize(seed);
    assert.equal(run.setConditions(set.join('&')), '');
    run.newWorld();
    assert.equal(run.step(ticks), ticks);
    return run;
}

function runnerArgs(set) {
    return set.length > 0 ? ['--set', set.join(',')] : [];
}

// The CSV's rows by tick, without the header.
function rowsByTick(csv) {
    const rows = new Map();
    for (const line of csv.trim().split('\n').slice(1)) rows.set(line.split(',')[1], line);
    return rows;
}

function assertSameBytes(actual, expected, what) {
    assert.equal(actual.length, expected.length, `${what}: ${actual.length} bytes, the runner's ${expected.length}`);
    assert.ok(Buffer.from(actual).equals(Buffer.from(expected)), `${what} differs from the runner's`);
}

describe('a new world', () => {
    for (const { seed, set } of Cases)
        test(`seed ${seed} ${set.join(' ') || 'at the defaults'}: rows, picture and world file`, () => {
            const picture = space.file(`picture-${seed}.png`);
            const world = space.file(`world-${seed}.png`);
            const csv = runner(['--seed', String(seed), '--ticks', String(Ticks), '--every', String(Every),
                ...runnerArgs(set), '--picture', picture, '--save', world]);
            const run = pageRun(seed, set, Ticks);
            try {
                assert.equal(run.historyCsv(), csv);
                assertSameBytes(run.fieldPng(), bytes(picture), 'the field PNG');
                assertSameBytes(run.saveWorld(), bytes(world), 'the world file');
                // What the canvas gets is the runner's picture, pixel for pixel.
                const { width, height, rgb } = pngPixels(bytes(picture));
                assert.deepEqual([width, height], [800, 600]);
                assertSameBytes(paintedPixels(Module, run), rgb, 'the painted field');
            } finally {
                run.delete();
            }
        });
});

describe('a saved world', () => {
    const More = 20000;
    const { seed, set } = Cases[1];

    // The runner's rows after --load are a subset of the page's history (which holds the
    // loaded world's rows too): each of them must be there, the same.
    function assertRowsContained(pageCsv, runnerCsv) {
        const page = rowsByTick(pageCsv);
        const rows = rowsByTick(runnerCsv);
        assert.ok(rows.size > More / Every, `only ${rows.size} rows from the runner`);
        for (const [tick, line] of rows) assert.equal(page.get(tick), line, `the row of tick ${tick}`);
    }

    // The page's run, More ticks on, against the runner's rows, picture and world file of the
    // same ticks.
    function assertRunsOnAlike(run, csv, picture, world) {
        assert.equal(run.step(More), More);
        assertRowsContained(run.historyCsv(), csv);
        assertSameBytes(run.fieldPng(), bytes(picture), 'the field PNG');
        assertSameBytes(run.saveWorld(), bytes(world), 'the world file');
    }

    test('saved by the runner runs on in the page', () => {
        const saved = space.file('native.png');
        const picture = space.file('native-on.png');
        const world = space.file('native-on-world.png');
        runner(['--seed', String(seed), '--ticks', String(Ticks), ...runnerArgs(set), '--save', saved]);
        const csv = runner(['--load', saved, '--ticks', String(More), '--every', String(Every), '--picture', picture, '--save', world]);

        const run = new Module.WebRun();
        try {
            assert.equal(run.loadWorld(bytes(saved), 'native.png'), '');
            assert.equal(run.ticks(), Ticks);
            assertRunsOnAlike(run, csv, picture, world);
        } finally {
            run.delete();
        }
    });

    test('saved by the page runs on in the runner', () => {
        const saved = space.file('page.png');
        const picture = space.file('page-on.png');
        const world = space.file('page-on-world.png');
        const run = pageRun(seed, set, Ticks);
        try {
            writeFileSync(saved, run.saveWorld());
            const csv = runner(['--load', saved, '--ticks', String(More), '--every', String(Every), '--picture', picture, '--save', world]);
            assertRunsOnAlike(run, csv, picture, world);
        } finally {
            run.delete();
        }
    });

    test('damaged is refused and changes nothing', () => {
        const run = pageRun(seed, set, 500);
        try {
            const before = run.saveWorld();
            const damaged = before.slice();
            damaged[damaged.length >> 1] ^= 0x40;
            const message = run.loadWorld(damaged, 'kaputt.png');
            assert.match(message, /^Die Datei „kaputt\.png“ wurde nicht geladen: das Bild ist unvollständig oder beschädigt\./);
            assert.match(message, /Die bisherige Welt bleibt, wie sie war\.$/);
            assertSameBytes(run.saveWorld(), before, 'the world after the refusal');
        } finally {
            run.delete();
        }
    });
});
