// The page's main window: the field, the column of commands, the characteristics panel, the
// hint and the information page, as the desktop window has them, driving one run of the world
// compiled to WebAssembly; the history section and the conditions dialog beside them. Each view
// lives in a module of its own and is handed what it draws on; this loads the module, makes the
// run and the views, and wires them through the `app` object. The page keeps no copy of the
// world: every number shown is asked of the run.
import { StartNotPresent, clearAddress, readAddress, showAddress } from './address.js';
import { createCommands } from './commands.js';
import { createConditions } from './conditions.js';
import { createDriver } from './driver.js';
import { createField } from './field.js';
import { acceptDroppedWorlds } from './files.js';
import { createHistory } from './history.js';
import { useNumbersOf } from './dom.js';
import { createInspection } from './beastpanel.js';
import { bindKeys } from './keys.js';
import { createKeep } from './keep.js';

const $ = (id) => document.getElementById(id);

// The compiled run, or the German message why it could not be loaded.
async function loadModule(report) {
    try {
        // Next to app.js in the site; not bundled, since it finds its .wasm beside itself.
        // In the single wimmelfeld.html the module is bundled in, WebAssembly and all (single.js).
        const createWimmelfeld =
            globalThis.wimmelfeldInline ??
            (await import(new URL('./wimmelfeld.js', import.meta.url).href)).default;
        return await createWimmelfeld();
    } catch (error) {
        // From a file or without WebAssembly, what to do instead (index.html's <head>).
        report(window.wimmelfeldStartFault?.() || `Die Simulation konnte nicht geladen werden: ${error}`);
        throw error;
    }
}

// The page's views, made and wired: the field, the driver, the commands, the inspection, the
// history and the conditions, and the app through which the history and the conditions change
// the world. Returns {app, stats, driver, historyView, conditionsView}.
function makeViews(Module, run, report) {
    const historySection = $('history');
    // For the tests and the benchmark: the paints of the field, the time-lapse's ticks and
    // bursts of ticks since the page started, and the times of the chart's last update.
    const stats = { paints: 0, ticks: 0, bursts: 0, chart: null };
    let overlays = { colours: false, trails: false, heat: false };
    const historyShown = () => !historySection.hidden;
    const refreshHistory = () => {
        if (historyShown()) historyView.refresh();
    };

    const field = createField($('Image1'), {
        Module,
        run,
        countBox: $('Edit1'),
        stats,
        pressed(slot) {
            $('Memo1').hidden = true;
            if (slot === 0) return;
            inspection.show(slot);
            // The open history shows the line of the beast shown here.
            historyView.showDescent(slot);
        },
    });
    const driver = createDriver(Module, run, field, stats, {
        ended: () => commands.pause(),
        // With every beast dead there is nothing left to watch: the time-lapse ends, the run
        // pauses, as "Pause" does, and the page says so with what to do (the session's words).
        extinct() {
            app.setTimeLapse(false);
            commands.pause();
            report(`${run.extinctionText()} ${Module.extinctionAdvice()}`);
        },
    });
    const inspection = createInspection($('Panel1'), $('Button5'), run);
    const commands = createCommands(
        {
            seedEdit: $('SeedEdit'),
            countBox: $('Edit1'),
            newButton: $('Button1'),
            goOnButton: $('Button3'),
            pauseButton: $('Button4'),
            infoButton: $('Button2'),
            simulationButton: $('Button7'),
            speedBar: $('ScrollBar1'),
            hint: $('Memo1'),
            infoPage: $('Panel3'),
            infoScroll: $('ScrollBox1'),
        },
        { run, driver, field, report, worldMade: refreshHistory },
    );

    const app = {
        timeLapse: () => driver.timeLapse(),
        setTimeLapse(on) {
            driver.setTimeLapse(Boolean(on));
            historyView.showTimeLapse(driver.timeLapse());
        },
        overlays: () => ({ ...overlays }),
        setOverlays(on) {
            overlays = { colours: Boolean(on.colours), trails: Boolean(on.trails), heat: Boolean(on.heat) };
            // The run starts trails and the heat map afresh when they are turned on.
            run.setOverlays(overlays.colours, overlays.trails, overlays.heat);
            field.redraw();
            historyView.showOverlays({ ...overlays });
        },
        // Puts the world in Bytes in place of this one, or returns the German message why not;
        // then nothing has changed and a running world runs on.
        loadWorld(bytes, name) {
            const refusal = run.loadWorld(bytes, name);
            if (refusal !== '')
                return refusal;
            driver.stop();
            field.count();
            // The loaded world brings its seed; a "Neu" after it draws a fresh one.
            commands.showSeed(run.seed(), true);
            clearAddress();
            report('');
            field.redraw();
            commands.waiting(); // waiting for "Weiter", as after "Neu"
            refreshHistory();
            conditionsView.refresh();
            return '';
        },
        conditionsChosen() {
            // The link stays the run's start; changed conditions are not in it.
            if (field.counted() && showAddress(run)) report(StartNotPresent);
            field.redraw();
            refreshHistory();
        },
        redraw: field.redraw,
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

    const historyView = createHistory(historySection, { Module, run, app, field: $('Image1'), stats });
    const conditionsView = createConditions($('conditions'), run, app);
    $('Button8').addEventListener('click', app.showHistory); // "Verlauf"
    bindKeys(document, Module, {
        showHistory: () => app.showHistory(),
        toggleTimeLapse: () => app.setTimeLapse(!app.timeLapse()),
        showConditions: () => app.showConditions(),
        toggleColours: () => app.setOverlays({ ...overlays, colours: !overlays.colours }),
        toggleTrails: () => app.setOverlays({ ...overlays, trails: !overlays.trails }),
        toggleHeat: () => app.setOverlays({ ...overlays, heat: !overlays.heat }),
        runOrPause: () => commands.runOrPause(),
    });
    // The session's pace of a shown history's refreshes.
    setInterval(refreshHistory, Module.pacing().historyRefresh);
    return { app, stats, driver, field, commands, conditionsView, historyView };
}

async function start() {
    const message = $('Message');
    const report = (text) => {
        message.textContent = text;
        message.hidden = text === '';
    };
    const Module = await loadModule(report);
    useNumbersOf(Module);
    const run = new Module.WebRun();
    const { app, stats, driver, field, commands, conditionsView, historyView } = makeViews(Module, run, report);

    // The address: a seed for "Neu" and conditions in force from the start. All or nothing:
    // conditions the run refuses are not half taken.
    const address = readAddress(window.location.search, Module.shortened);
    const faults = [...address.faults];
    if (address.seed !== null)
        commands.showSeed(address.seed, false);
    if (address.names.length > 0) {
        const refusal = run.setConditionValues(address.names, address.values);
        if (refusal !== '')
            faults.push(`Die Bedingungen aus der Adresse wurden nicht übernommen: ${refusal}`);
        else
            conditionsView.refresh();
    }
    if (faults.length > 0)
        report(faults.join('\n'));

    acceptDroppedWorlds(document, app, report, () => historyView.worldLoaded()); // as "Welt laden …"
    field.paint(); // the plain field of the window before its first "Neu"
    // No work lost: the leave warning, the world kept in the browser's storage and offered again.
    const keep = createKeep({
        run,
        app,
        driver,
        report,
        offerAfter: message,
        leaveField: () => {
            $('Panel3').hidden = true; // "Weitermachen" goes to the field, as "Simulation" does
        },
    });
    // For the tests and the benchmark: the run, the app, the timer's state, the frames the film
    // took by the page's clock and the keeping of the world.
    const film = () => historyView.filmTaken();
    window.wimmelfeld = { Module, run, app, stats, timer: driver.state, film, keep, readyAt: performance.now() };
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
