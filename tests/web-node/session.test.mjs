// The session's rules as the page asks the module for them: the keys' table, the pace, the
// film's frames due and the time-lapse's frame, the same numbers as tests/session has natively.
//   node --no-experimental-fetch --test tests/web-node/   (after the web build)
import assert from 'node:assert/strict';
import { before, test } from 'node:test';

import { loadModule } from './runs.mjs';

let Module;
before(async () => {
    Module = await loadModule();
});

test('the keys of both faces, each bound to its command', () => {
    const table = Module.keyTable();
    assert.deepEqual(
        table.map(({ key, command }) => `${key}=${command}`),
        ['F2=showHistory', 'F3=toggleTimeLapse', 'F4=showConditions', 'F5=toggleColours',
            'F6=toggleTrails', 'F7=toggleHeat', 'Space=runOrPause'],
    );
    assert.equal(Module.commandForKey('F6'), 'toggleTrails');
    assert.equal(Module.commandForKey('F8'), '');
});

test('the pace of the speed bar, the time-lapse, the history and the films', () => {
    assert.deepEqual({ ...Module.pacing() }, {
        speedBase: 201, startInterval: 20, frameBudget: 15, trailLength: 200, lapseSlack: 8,
        historyRefresh: 250, chartShare: 20, filmRate: 30, maxFilmRepeats: 30,
    });
    assert.equal(Module.speedInterval(180), 21);
    assert.equal(Module.lapseFrameDue(12, 20), true);
    assert.equal(Module.lapseFrameDue(11.5, 20), false);
});

test('the film repeats one picture for a second at most', () => {
    assert.deepEqual({ ...Module.filmFramesDue(0, 0, 0) }, { add: 1, dropped: 0 });
    assert.deepEqual({ ...Module.filmFramesDue(1500, 1, 0) }, { add: 30, dropped: 15 });
    assert.deepEqual({ ...Module.filmFramesDue(1600, 31, 15) }, { add: 3, dropped: 15 });
});

test('a time-lapse frame runs ticks of the same world by the page clock', () => {
    const run = new Module.WebRun();
    run.randomize(7);
    run.newWorld();
    const frame = run.lapseFrame();
    assert.ok(frame.ticks >= 1, `${frame.ticks} ticks`);
    assert.equal(frame.ran, true);
    assert.equal(frame.extinct, false);
    assert.equal(run.ticksText(), String(frame.ticks));
    // The same world as the ticks stepped one by one.
    const plain = new Module.WebRun();
    plain.randomize(7);
    plain.newWorld();
    assert.equal(plain.step(frame.ticks), frame.ticks);
    assert.deepEqual(run.saveWorld(), plain.saveWorld());
    run.delete();
    plain.delete();
});
