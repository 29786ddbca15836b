// The page's main window: the field, the column of commands, the characteristics panel, the
// hint and the information page, as the desktop window has them, driving one run of the world
// compiled to WebAssembly. The history section and the conditions dialog hang off the `app`
// object made here. The page keeps no copy of the world: the field is painted from the run's
// raster, every number shown is asked of the run.
import { createHistory } from './history.js';
import { createConditions } from './conditions.js';

const FieldWidth = 800;
const FieldHeight = 600;
const FieldBytes = FieldWidth * FieldHeight * 4; // RGBA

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

const MaxSeed = 4294967295; // the seed is a uint32
const HistoryRefresh = 250; // milliseconds between refreshes of the shown history

const $ = (id) => document.getElementById(id);

// "7" -> 7; anything but 1 to 10 decimal digits within 0..MaxSeed -> null.
function parseSeed(text) {
    if (!/^[0-9]{1,10}$/.test(text))
        return null;
    const value = Number(text);
    return value <= MaxSeed ? value : null;
}

// The address's parameters: the seed and the conditions as "name=value&..." (the runner's
// --set names), or the German message for what cannot be taken. A name given twice is refused
// rather than one of its values silently chosen.
function readAddress(search) {
    const parameters = new URLSearchParams(search);
    const seen = new Set();
    const conditions = [];
    const faults = [];
    let seed = null;
    for (const [name, value] of parameters) {
        if (seen.has(name)) {
            faults.push(`„${name}“ steht zweimal in der Adresse.`);
            continue;
        }
        seen.add(name);
        if (name === 'seed') {
            seed = parseSeed(value);
            if (seed === null)
                faults.push(`Die Startzahl „${value}“ in der Adresse ist keine ganze Zahl von 0 bis ${MaxSeed}.`);
        } else {
            conditions.push(`${name}=${value}`);
        }
    }
    return { seed, conditions: conditions.join('&'), faults };
}

// Where the mouse is, in field pixels (column, row); the canvas is shown 1:1, but a zoomed page
// or a dense screen may still scale its box.
function fieldPoint(canvas, event) {
    const box = canvas.getBoundingClientRect();
    return {
        x: Math.floor(((event.clientX - box.left) * FieldWidth) / box.width),
        y: Math.floor(((event.clientY - box.top) * FieldHeight) / box.height),
    };
}

async function start() {
    const message = $('Message');
    const report = (text) => {
        message.textContent = text;
        message.hidden = text === '';
    };

    let Module;
    try {
        // Next to app.js in the site; not bundled, since it finds its .wasm beside itself.
        const { default: createWimmelfeld } = await import(new URL('./wimmelfeld.js', import.meta.url).href);
        Module = await createWimmelfeld();
    } catch (error) {
        report(`Die Simulation konnte nicht geladen werden: ${error}`);
        throw error;
    }
    const run = new Module.WebRun();

    const canvas = $('Image1');
    const context = canvas.getContext('2d', { alpha: false });
    const scrollBar = $('ScrollBar1');
    const seedEdit = $('SeedEdit');
    const edit1 = $('Edit1');
    const button3 = $('Button3');
    const button4 = $('Button4');
    const memo1 = $('Memo1');
    const panel1 = $('Panel1');
    const panel3 = $('Panel3');
    const historySection = $('history');

    let interval = StartInterval;
    let timerOn = false;
    let intervalId = 0;
    let timeLapse = false;
    let overlays = { colours: false, trails: false, heat: false };
    let counted = false; // the box beside "Anzahl:" stays empty until the first world
    let dirty = true;
    let frameRequested = false;
    let recordedTime = 0; // how long the last frame's recorded ticks took, milliseconds
    let lapseStarted = -Infinity; // when the time-lapse's last burst of ticks began
    // For the tests and the benchmark: the paints of the field, and the time-lapse's ticks and
    // bursts of ticks since the page started.
    const stats = { paints: 0, ticks: 0, bursts: 0 };

    // ---- The field ----

    function paintField() {
        dirty = false;
        // HEAPU8 is asked for anew each time: the wasm memory may have grown and moved.
        const at = run.paint();
        const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, at, FieldBytes);
        context.putImageData(new ImageData(pixels, FieldWidth, FieldHeight), 0, 0);
        if (counted)
            edit1.value = String(run.population());
        stats.paints += 1;
    }

    // At most one paint per animation frame, however many ticks ran since the last.
    function requestFrame() {
        if (!frameRequested) {
            frameRequested = true;
            requestAnimationFrame(onFrame);
        }
    }

    function redraw() {
        dirty = true;
        requestFrame();
    }

    function onFrame() {
        frameRequested = false;
        if (timerOn && timeLapse && performance.now() - lapseStarted >= interval - LapseSlack) {
            lapseStarted = performance.now();
            runFrameTicks();
            dirty = true;
        }
        if (dirty)
            paintField();
        // Asked again after the ticks: the run's last tick may have paused the world.
        if (timerOn && timeLapse)
            requestFrame();
    }

    // ---- The timer ----

    // One tick per timer event; a browser never queues the events of a busy page, so a tick
    // that outlasts the interval delays the next one, as the desktop's timer does.
    function onTimer() {
        const ran = run.step(1) === 1;
        redraw();
        // At the last tick a run counts the world waits, as after "Pause", instead of wrapping.
        if (!ran)
            button4Click();
    }

    // The time-lapse frame: plain ticks while the frame's budget lasts (the clock read after
    // growing batches of ticks, not after each), then, with trails or heat on, the recorded ones.
    function runFrameTicks() {
        const recorded = overlays.trails || overlays.heat;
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
            button4Click();
    }

    function startTimer() {
        timerOn = true;
        restartDriver();
    }

    function stopTimer() {
        timerOn = false;
        restartDriver();
    }

    // Normal mode: a timer at the speed bar's interval. Time-lapse: the animation frames.
    function restartDriver() {
        if (intervalId !== 0) {
            clearInterval(intervalId);
            intervalId = 0;
        }
        if (!timerOn)
            return;
        if (timeLapse)
            requestFrame();
        else
            intervalId = setInterval(onTimer, interval);
    }

    // ---- The seed and the address ----

    let seedDrawn = false; // the field holds a seed the page drew, not one given to it

    function showSeed(seed, drawn) {
        seedEdit.value = String(seed);
        seedDrawn = drawn;
        seedEdit.classList.toggle('Drawn', drawn);
    }

    // The seed of the next "Neu": the one typed or given in the address, every time the same;
    // with an empty field, or one the page drew itself, a fresh one, shown in the field. Null
    // (and the reason shown) when the field holds something else.
    function seedForNew() {
        const text = seedEdit.value.trim();
        if (text === '' || seedDrawn) {
            const fresh = crypto.getRandomValues(new Uint32Array(1))[0];
            showSeed(fresh, true);
            return fresh;
        }
        const seed = parseSeed(text);
        if (seed === null)
            report(`Die Startzahl „${text}“ ist keine ganze Zahl von 0 bis ${MaxSeed}. Bitte eine solche Zahl eintragen oder das Feld leeren.`);
        return seed;
    }

    // The conditions away from their defaults, as the address carries them.
    function conditionsText() {
        const { fields } = JSON.parse(run.conditionsJson());
        return fields
            .filter((field) => field.value !== field.default)
            .map((field) => `${field.name}=${field.value}`)
            .join('&');
    }

    // The address then makes this world again: the link a teacher hands out.
    function showAddress() {
        const conditions = conditionsText();
        const query = `?seed=${run.seed()}${conditions === '' ? '' : '&' + conditions}`;
        window.history.replaceState(null, '', query);
    }

    seedEdit.addEventListener('input', () => {
        seedDrawn = false;
        seedEdit.classList.remove('Drawn');
    });
    seedEdit.addEventListener('keydown', (event) => {
        if (event.key === 'Enter')
            button1Click();
    });

    // ---- Commands ----

    function button1Click() { // "Neu"
        const seed = seedForNew();
        if (seed === null)
            return;
        report('');
        stopTimer();
        run.randomize(seed);
        run.newWorld();
        counted = true;
        showAddress();
        redraw();
        if (!historySection.hidden)
            historyView.refresh();
        button3.hidden = false;
        button4.hidden = false;
    }

    function button3Click() { // "Weiter"
        edit1.value = String(run.population());
        startTimer();
        button3.hidden = true; // uncovers "Pause"
        memo1.hidden = true;
    }

    function button4Click() { // "Pause"
        stopTimer();
        button3.hidden = false; // covers "Pause"
        memo1.hidden = false;
    }

    function button2Click() { // "Information": the world runs on beneath the page
        panel3.hidden = false;
        $('ScrollBox1').scrollTop = 0;
    }

    function button7Click() { // "Simulation"
        panel3.hidden = true;
    }

    function scrollBar1Change() {
        interval = SpeedBase - Number(scrollBar.value);
        if (timerOn && !timeLapse)
            restartDriver(); // as a running timer given a new interval
    }

    // ---- Beast inspection ----

    function showBeastInfo(slot) {
        const info = run.beastInfo(slot);
        panel1.hidden = false;
        $('Label3').textContent = String(info.generation);
        $('Label5').textContent = String(info.age);
        $('Label7').textContent = String(info.energy);
        const { chances } = info;
        ['Label12', 'Label14', 'Label16', 'Label18', 'Label20', 'Label22'].forEach((id, k) => {
            $(id).textContent = `${chances[k]} %`;
        });
    }

    canvas.addEventListener('mousemove', (event) => {
        const { x, y } = fieldPoint(canvas, event);
        canvas.classList.toggle('OverBeast', run.cursorAt(x, y));
    });
    canvas.addEventListener('mousedown', (event) => { // any button
        memo1.hidden = true;
        const { x, y } = fieldPoint(canvas, event);
        const slot = run.beastAt(x, y);
        if (slot !== 0) {
            showBeastInfo(slot);
            // The open history shows the line of the beast shown here.
            if (!historySection.hidden && historyView.showDescent)
                historyView.showDescent(slot);
        }
    });
    // The right button inspects as the left does; no menu over the field.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());

    // ---- The app: what the history section and the conditions dialog use ----

    const app = {
        timeLapse: () => timeLapse,
        setTimeLapse(on) {
            timeLapse = Boolean(on);
            recordedTime = 0;
            restartDriver();
            if (historyView.showTimeLapse)
                historyView.showTimeLapse(timeLapse);
        },
        overlays: () => ({ ...overlays }),
        setOverlays(on) {
            overlays = { colours: Boolean(on.colours), trails: Boolean(on.trails), heat: Boolean(on.heat) };
            // The run starts trails and the heat map afresh when they are turned on.
            run.setOverlays(overlays.colours, overlays.trails, overlays.heat);
            redraw();
            if (historyView.showOverlays)
                historyView.showOverlays({ ...overlays });
        },
        // Puts the world in Bytes in place of this one, or returns the German message why not;
        // then nothing has changed and a running world runs on.
        loadWorld(bytes, name) {
            const refusal = run.loadWorld(bytes, name);
            if (refusal !== '')
                return refusal;
            stopTimer();
            counted = true;
            // The loaded world brings its seed; a "Neu" after it draws a fresh one.
            showSeed(run.seed(), true);
            window.history.replaceState(null, '', window.location.pathname);
            report('');
            redraw();
            // Waiting for "Weiter", as after "Neu".
            button3.hidden = false;
            button4.hidden = false;
            if (!historySection.hidden)
                historyView.refresh();
            conditionsView.refresh();
            return '';
        },
        conditionsChosen() {
            if (counted)
                showAddress();
            redraw();
            if (!historySection.hidden)
                historyView.refresh();
        },
        redraw,
        showHistory() {
            historyView.show();
            historyView.refresh();
        },
        showConditions() {
            conditionsView.show();
        },
        // Where the garden's centre may lie for a radius: {xMin, xMax, yMin, yMax}.
        gardenCentreRange: (radius) => Module.gardenCentreRange(radius),
        // The file types of "Stammbaum speichern …" as the desktop's dialog names them: {csv, newick}.
        treeFileTypes: () => Module.treeFileTypes(),
        fieldName: () => `wimmelfeld-seed${run.seed()}`,
    };

    const historyView = createHistory(historySection, run, app);
    const conditionsView = createConditions($('conditions'), run, app);

    $('Button1').addEventListener('click', button1Click);
    $('Button2').addEventListener('click', button2Click);
    button3.addEventListener('click', button3Click);
    button4.addEventListener('click', button4Click);
    $('Button5').addEventListener('click', () => { panel1.hidden = true; }); // "Schließen"
    $('Button7').addEventListener('click', button7Click);
    $('Button8').addEventListener('click', app.showHistory); // "Verlauf"
    // Connected after the bar stands at 180, so that its start position sets no interval.
    scrollBar.addEventListener('input', scrollBar1Change);

    // Keys for the whole page, the information page included, as in the desktop window. F5 is
    // the browser's reload elsewhere; here it is the habit colours, as on the desktop.
    const keys = {
        F2: () => app.showHistory(),
        F3: () => app.setTimeLapse(!timeLapse),
        F4: () => app.showConditions(),
        F5: () => app.setOverlays({ ...overlays, colours: !overlays.colours }),
        F6: () => app.setOverlays({ ...overlays, trails: !overlays.trails }),
        F7: () => app.setOverlays({ ...overlays, heat: !overlays.heat }),
    };
    document.addEventListener('keydown', (event) => {
        const action = keys[event.key];
        if (!action || event.ctrlKey || event.altKey || event.metaKey || event.shiftKey)
            return;
        event.preventDefault();
        action();
    });

    setInterval(() => {
        if (!historySection.hidden)
            historyView.refresh();
    }, HistoryRefresh);

    // The address: a seed for "Neu" and conditions in force from the start. All or nothing:
    // conditions the run refuses are not half taken.
    const address = readAddress(window.location.search);
    const faults = [...address.faults];
    if (address.seed !== null)
        showSeed(address.seed, false);
    if (address.conditions !== '') {
        const refusal = run.setConditions(address.conditions);
        if (refusal !== '')
            faults.push(`Die Bedingungen aus der Adresse wurden nicht übernommen: ${refusal}`);
        else
            conditionsView.refresh();
    }
    if (faults.length > 0)
        report(faults.join('\n'));

    paintField(); // the plain field of the window before its first "Neu"
    // For the tests and the benchmark: the run, the app, the timer's state and the frames the
    // film took by the page's clock.
    const timer = () => ({ on: timerOn, interval, timeLapse });
    const film = () => historyView.filmTaken();
    window.wimmelfeld = { Module, run, app, stats, timer, film, readyAt: performance.now() };
    document.documentElement.dataset.ready = 'true';
}

// A page that cannot start says so, in German, instead of showing a field that never moves.
start().catch((error) => {
    window.__failed = true;
    const message = document.getElementById('Message');
    if (message.hidden) {
        message.textContent = `Die Seite konnte nicht starten: ${error}`;
        message.hidden = false;
    }
    throw error;
});
