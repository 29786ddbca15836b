// What drives the run, as the desktop window's timer and time-lapse: one tick per event of a
// timer at the speed bar's interval, or, in the time-lapse ("Zeitraffer", F3), one frame of
// ticks in each animation frame that is due, the field painted once after it. The session
// decides (its pace, session/Pacing.h, and its frame plan, run.lapseFrame): how long the
// speed bar's interval is, when a frame's ticks are due, and how many ticks fit into a frame;
// this only asks and wires.
//
// createDriver(Module, run, field, stats, {ended, extinct}) returns {start, stop, on,
// setSpeed, timeLapse, setTimeLapse, state}. Ended() hears of the run's last tick (a run that
// counts no further waits, as after "Pause"), extinct() of the tick or the time-lapse frame
// after which no beast lives (the page pauses the run and says so); stats counts the
// time-lapse's ticks and frames of ticks.

export function createDriver(Module, run, field, stats, { ended, extinct }) {
    // Until the bar is first moved the timer keeps the interval it starts with.
    let interval = Module.pacing().startInterval;
    let timerOn = false;
    let intervalId = 0;
    let timeLapse = false;
    let lapseStarted = -Infinity; // when the time-lapse's last frame of ticks began

    // One tick per timer event; a browser never queues the events of a busy page, so a tick
    // that outlasts the interval delays the next one, as the desktop's timer does.
    function onTimer() {
        const living = run.population() > 0;
        const ran = run.step(1) === 1;
        field.redraw();
        // The tick the last beast died; a run given "Weiter" after it goes on, food alone.
        if (living && run.population() === 0)
            extinct();
        // At the last tick a run counts the world waits, as after "Pause", instead of wrapping.
        if (!ran)
            ended();
    }

    // The time-lapse's frame of ticks, as the session plans it by the page's clock.
    function runFrameTicks() {
        const frame = run.lapseFrame();
        stats.ticks += frame.ticks;
        stats.bursts += 1;
        if (frame.extinct)
            extinct();
        if (!frame.ran)
            ended();
    }

    field.drive({
        // A frame of ticks when one is due, before the frame's paint.
        beforePaint() {
            if (!(timerOn && timeLapse && Module.lapseFrameDue(performance.now() - lapseStarted, interval)))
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
            interval = Module.speedInterval(position);
            if (timerOn && !timeLapse)
                restart(); // as a running timer given a new interval
        },
        timeLapse: () => timeLapse,
        setTimeLapse(on) {
            timeLapse = on;
            restart();
        },
        // For the tests: {on, interval, timeLapse}.
        state: () => ({ on: timerOn, interval, timeLapse }),
    };
}
