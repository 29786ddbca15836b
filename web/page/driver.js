// What drives the run, as the desktop window's timer and time-lapse: one tick per event of a
// timer at the speed bar's interval, or, in the time-lapse ("Zeitraffer", F3), as many ticks as
// fit into each animation frame, the field painted once after them. The run counts and runs
// the ticks; this only decides when.
//
// createDriver(run, field, stats, ended) returns {start, stop, on, setSpeed, timeLapse,
// setTimeLapse, setRecorded, state}. Ended() hears of the run's last tick (a run that counts no
// further waits, as after "Pause"); stats counts the time-lapse's ticks and bursts.

// The speed bar's position p gives SpeedBase - p milliseconds between ticks: 200 ms at the left
// end (p = 1) to 1 ms at the right end (p = 200). Until the bar is first moved the timer keeps
// the interval it starts with, not SpeedBase - 180. A browser delivers intervals below about
// 4 ms as 4 ms: the effective rate at the right end is the browser's.
const SpeedBase = 201;
const StartInterval = 20; // milliseconds

// Time-lapse: each animation frame runs as many ticks as fit into FrameBudget, then the field
// is painted once. With trails or the heat map on, the frame's plain ticks come first and the
// last TrailLength are recorded: recording every tick would cost as much as the tick. The speed
// bar paces it as the desktop's timer does: a frame's ticks start at most once per interval, so
// that at 200 ms five bursts run a second, and from about 16 ms on (a frame of a 60 Hz screen)
// every frame runs its ticks.
const FrameBudget = 15; // milliseconds
// A burst is due half a frame early: the frames come every 16.7 ms, and waiting for the whole
// interval would skip one frame in two at the bar's start, 20 ms.
const LapseSlack = 8; // milliseconds
const TrailLength = 200; // ticks, as long as a trail

export function createDriver(run, field, stats, ended) {
    let interval = StartInterval;
    let timerOn = false;
    let intervalId = 0;
    let timeLapse = false;
    let recorded = false; // trails or the heat map on: the frame's last ticks are recorded
    let recordedTime = 0; // how long the last frame's recorded ticks took, milliseconds
    let lapseStarted = -Infinity; // when the time-lapse's last burst of ticks began

    // One tick per timer event; a browser never queues the events of a busy page, so a tick
    // that outlasts the interval delays the next one, as the desktop's timer does.
    function onTimer() {
        const ran = run.step(1) === 1;
        field.redraw();
        // At the last tick a run counts the world waits, as after "Pause", instead of wrapping.
        if (!ran)
            ended();
    }

    // The time-lapse frame: plain ticks while the frame's budget lasts (the clock read after
    // growing batches of ticks, not after each), then, with trails or heat on, the recorded ones.
    function runFrameTicks() {
        const begin = performance.now();
        const budget = recorded ? FrameBudget - recordedTime : FrameBudget;
        let ran = true;
        let batch = 1;
        let done = 0;
        for (;;) {
            const count = run.stepUnrecorded(batch);
            done += count;
            if (count < batch) {
                ran = false;
                break;
            }
            const elapsed = performance.now() - begin;
            if (elapsed >= budget)
                break;
            // Half the remaining time at the pace so far: the frame ends near its budget.
            const perTick = elapsed / done;
            const fit = perTick > 0 ? Math.floor((budget - elapsed) / perTick / 2) : batch * 2;
            batch = Math.max(1, Math.min(batch * 2, fit));
        }
        if (ran && recorded) {
            const recording = performance.now();
            const count = run.step(TrailLength);
            done += count;
            recordedTime = performance.now() - recording;
            ran = count === TrailLength;
        }
        stats.ticks += done;
        stats.bursts += 1;
        if (!ran)
            ended();
    }

    field.drive({
        // A burst of ticks when one is due, before the frame's paint.
        beforePaint() {
            if (!(timerOn && timeLapse && performance.now() - lapseStarted >= interval - LapseSlack))
                return false;
            lapseStarted = performance.now();
            runFrameTicks();
            return true;
        },
        wantsFrames: () => timerOn && timeLapse,
    });

    // Normal mode: a timer at the speed bar's interval. Time-lapse: the animation frames.
    function restart() {
        if (intervalId !== 0) {
            clearInterval(intervalId);
            intervalId = 0;
        }
        if (!timerOn)
            return;
        if (timeLapse)
            field.requestFrame();
        else
            intervalId = setInterval(onTimer, interval);
    }

    return {
        start() {
            timerOn = true;
            restart();
        },
        stop() {
            timerOn = false;
            restart();
        },
        on: () => timerOn,
        // The speed bar at Position (1..200).
        setSpeed(position) {
            interval = SpeedBase - position;
            if (timerOn && !timeLapse)
                restart(); // as a running timer given a new interval
        },
        timeLapse: () => timeLapse,
        setTimeLapse(on) {
            timeLapse = on;
            recordedTime = 0;
            restart();
        },
        setRecorded(on) {
            recorded = on;
        },
        // For the tests: {on, interval, timeLapse}.
        state: () => ({ on: timerOn, interval, timeLapse }),
    };
}
