// The history figure's numbers as the page asks the module for them, against the table of
// cases that the native build answers too (tests/figure/cases.json, FigureCasesTest.cpp): the
// axes' steps, labels and ranges, grouped numbers, colours, layout, the names a save offers,
// the panels' titles and lines, and each line's values over a small history handed over as
// typed arrays.
//   node --no-experimental-fetch --test tests/web-node/   (after the web build)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { loadModule, root } from './runs.mjs';

const Cases = JSON.parse(readFileSync(path.join(root, 'tests/figure/cases.json'), 'utf8'));

let Module;
before(async () => {
    Module = await loadModule();
});

// The table's null is NaN in a typed array (an empty cell, a gap), and back.
const column = (values) => Float64Array.from(values, (v) => (v === null ? NaN : v));
const table = (values) => Array.from(values, (v) => (Number.isNaN(v) ? null : v));

describe('the axes', () => {
    test('tick steps', () => {
        for (const [span, maxSteps, step] of Cases.tickStep)
            assert.equal(Module.tickStep(span, maxSteps), step, `tickStep(${span}, ${maxSteps})`);
        assert.throws(() => Module.tickStep(10, 0), RangeError);
    });

    test('labelled values', () => {
        for (const [min, max, step, values] of Cases.axisValues) {
            const got = Module.axisValues(min, max, step);
            assert.ok(got instanceof Float64Array);
            assert.deepEqual(Array.from(got), values, `axisValues(${min}, ${max}, ${step})`);
        }
    });

    test('tick ranges', () => {
        for (const [first, last, range] of Cases.tickRange)
            assert.deepEqual(Array.from(Module.tickRange(first, last)), range, `tickRange(${first}, ${last})`);
    });

    test('tick axis steps', () => {
        for (const [width, widest, steps] of Cases.tickAxisSteps)
            assert.equal(Module.tickAxisSteps(width, widest), steps, `tickAxisSteps(${width}, ${widest})`);
    });

    test('value axes', () => {
        for (const [most, height, axes] of Cases.valueAxes)
            assert.deepEqual({ ...Module.valueAxes(most, height) }, axes, `valueAxes(${most}, ${height})`);
    });

    test('grouped numbers', () => {
        for (const [digits, text] of Cases.groupedNumber) {
            assert.equal(Module.groupedDigits(digits), text);
            if (Number(digits) <= Number.MAX_SAFE_INTEGER) assert.equal(Module.groupedNumber(Number(digits)), text);
        }
        assert.equal(Module.groupedNumber(999.6), '1\u202F000');
        assert.equal(Module.groupedDigits('12a'), '12a');
    });
});

describe('looks and names', () => {
    test('colours', () => {
        const colours = Module.figureColours();
        assert.deepEqual({ ...colours }, Cases.colours);
        for (const [level, colour] of Cases.heatColour) assert.equal(Module.heatColour(level), colour, `heatColour(${level})`);
        for (const [habit, colour] of Cases.habitColour) assert.equal(Module.habitColour(habit), colour, `habitColour(${habit})`);
        assert.throws(() => Module.habitColour(7), RangeError);
    });

    test('layout, file names and texts', () => {
        assert.deepEqual({ ...Module.figureLayout() }, Cases.layout);
        assert.deepEqual({ ...Module.fileNames() }, Cases.fileNames);
        // The page's downloads; a tick beyond 2^53 is no page's (its ticks are numbers).
        for (const [what, seed, tick, name] of Cases.saveFileNames)
            if (Number.isSafeInteger(tick)) assert.equal(Module.saveFileName(what, seed, tick), name, what);
        const texts = Module.figureTexts();
        assert.equal(texts.tickAxis, Cases.texts.tickAxis);
        assert.equal(texts.coalescence, Cases.texts.coalescence);
        assert.equal(Module.summaryNote(3), Cases.texts.summaryNote3);
    });
});

describe('the panels', () => {
    test('shown panels, titles and lines', () => {
        for (const [shares, pooled, keys] of Cases.shownPanels) assert.deepEqual(Module.shownPanels(shares, pooled), keys);
        for (const c of Cases.panels) {
            const what = `${c.panel} shares=${c.shares} pooled=${c.pooled} medians=${c.medians}`;
            assert.equal(Module.panelTitle(c.panel, c.shares, c.pooled, c.medians), c.title, what);
            if (!c.medians) assert.equal(Module.panelTitle(c.panel, c.shares, c.pooled), c.title, what);
            assert.equal(Module.panelAxisTitle(c.panel, c.shares, c.pooled), c.axisTitle, what);
            const lines = Module.panelLines(c.panel, c.shares, c.pooled).map(({ name, colour }) => [name, colour]);
            assert.deepEqual(lines, c.lines, what);
        }
        assert.throws(() => Module.panelTitle('turns', false, false), RangeError);
    });

    test('angle titles', () => {
        for (const [garden, field, length, text] of Cases.angleTitle)
            assert.equal(Module.angleTitle(garden ?? NaN, field ?? NaN, length), text);
        assert.throws(() => Module.angleTitle(1, 2, 'long'), RangeError);
    });

    test('values of a history handed over as typed arrays', () => {
        const history = Cases.history;
        const columns = Object.fromEntries(Object.entries(history.columns).map(([name, values]) => [name, column(values)]));
        assert.equal(Module.historyAngleTitle(columns, 'full'), history.lastAngleTitle);
        assert.equal(Module.historyAngleTitle({ tick: new Float64Array(0) }, 'full'), 'Mittlerer Drehwinkel');
        for (const [height, scales] of history.figureScales)
            assert.deepEqual({ ...Module.figureScales(columns, height) }, scales, `figureScales(history, ${height})`);
        for (const c of history.panelValues) {
            const what = `${c.panel} shares=${c.shares} pooled=${c.pooled}`;
            const lines = Module.panelValues(columns, c.panel, c.shares, c.pooled);
            assert.ok(lines.every((line) => line instanceof Float64Array), what);
            assert.deepEqual(lines.map(table), c.values, what);
            // All shown panels at once give the same.
            const all = Module.figureValues(columns, c.shares, c.pooled);
            assert.deepEqual(Object.keys(all), Module.shownPanels(c.shares, c.pooled), what);
            assert.deepEqual(all[c.panel].map(table), c.values, what);
        }
    });
});
