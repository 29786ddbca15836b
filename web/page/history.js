// The history "Verlauf" in the page, as the desktop's history window (window/HistoryWindow.ui):
// the ticks since the last new world and the population; the chart of the run so far with a
// line at each change of the conditions (chart.js); the switch of what the turn panels show;
// the time-lapse; the way to the conditions; the living's common ancestor and the tree's file;
// the line of descent of a beast clicked in the field (descent.js); the field's overlays with
// their legend (overlays.js) and its film (film.js); and the files (files.js). It only shows
// what the run holds: what changes the world (a load, the time-lapse, the overlays) it asks of
// the page (app), which owns the world.
//
// createHistory(container, {Module, run, app, field, stats}) fills Container and returns {refresh,
// show, hide, showDescent, showTimeLapse, showOverlays, filmTaken}. The page calls refresh every
// 250 ms while the history is shown and after "Neu" or a load, showDescent(slot) for a beast
// clicked in Field (the field's canvas, which the film records), showTimeLapse and showOverlays
// when F3 and F5 to F7 changed them elsewhere. Stats.chart holds the times of the chart's last
// update, for the benchmark.

import { PlotHeight, TEvolutionChart } from './chart.js';
import { createColumns } from './columns.js';
import { TDescentView } from './descent.js';
import { checkbox, download, element, groupedNumber } from './dom.js';
import { createFilm } from './film.js';
import { createFileLine, createTreeChoice, saveNames } from './files.js';
import { createOverlays } from './overlays.js';
import { figureLooks } from './plotting.js';
import './history.css';

// The state line: ticks, population, the turn panels' view, the time-lapse, the conditions.
// Returns its elements; ViewChanged() follows a change of the turn panels' view.
function createStateLine(app, viewChanged) {
    const tickLabel = element('span', { class: 'history-tick' }, 'Takt: 0');
    const countLabel = element('span', { class: 'history-count' }, 'Anzahl: 0');
    const meansInput = element('input', { type: 'radio', name: 'history-turn-view', value: 'means', checked: true });
    const sharesInput = element('input', { type: 'radio', name: 'history-turn-view', value: 'shares' });
    const pooled = checkbox(
        'Links und rechts zusammen',
        'Spiegelbilder zusammen: 60 und 300 Grad als leichte Kurve, 120 und 240 Grad als scharfe Kurve; dazu der mittlere Drehwinkel',
    );
    const timeLapse = checkbox('Zeitraffer', 'Rechnet zwischen zwei Bildern so viele Takte, wie in die Zeit eines Bildes passen, und zeigt nur das Feld nach dem letzten: eine Million Takte in Sekunden (F3)');
    const conditionsButton = element(
        'button',
        { type: 'button', title: 'Futter, Garten, Energie, Teilung, Mutation und die neue Welt einstellen (F4)' },
        'Bedingungen …',
    );
    const turnView = element(
        'span',
        { class: 'history-turn-view' },
        'Drehungen:',
        element('label', { title: 'Die mittlere Chance jeder Drehung im Garten und auf dem offenen Feld' }, meansInput, ' Mittelwerte'),
        element(
            'label',
            { title: 'Der Anteil der Tiere, deren wahrscheinlichste Drehung jede ist, gestapelt zu 100 %' },
            sharesInput,
            ' Anteile',
        ),
        pooled.box,
    );
    const line = element(
        'div',
        { class: 'history-line' },
        tickLabel,
        countLabel,
        element('span', { class: 'history-spacer' }),
        turnView,
        timeLapse.box,
        conditionsButton,
    );
    const view = () => ({ shares: sharesInput.checked, pooled: pooled.input.checked });
    for (const input of [meansInput, sharesInput, pooled.input]) input.addEventListener('change', () => viewChanged(view()));
    timeLapse.input.addEventListener('change', () => app.setTimeLapse(timeLapse.input.checked));
    conditionsButton.addEventListener('click', () => app.showConditions());
    return { line, tickLabel, countLabel, timeLapse: timeLapse.input };
}

// The chart kept to its share of the time: it draws again when the history's columns changed
// (their counter, not their text) and its pause after the last drawing is over, or at once
// when the ticks went back (a new world, a load). Columns: the history's (columns.js), read
// for the chart's view. The chart may take at most 1 / ChartShare of the time (the session's
// pace): a chart of thousands of points costs milliseconds the run should not lose.
// Stats.chart gets the milliseconds of the last update: {handover: the lines read, lines: their
// gaps made as uPlot takes them, drawn: uPlot's drawing}.
function createChartPacing(run, columns, chart, { chartShare, stats, drawn }) {
    let shownVersion = null; // the columns' counter the chart shows, null to draw anew
    let shownTicks = 0;
    let lastChart = -Infinity;
    let chartPause = 0;

    function draw() {
        const started = performance.now();
        const version = columns.update(run, chart.view, PlotHeight);
        if (version === shownVersion) return;
        const history = columns.read();
        const handover = performance.now() - started;
        stats.chart = { handover, ...chart.setData(history) };
        drawn(history);
        shownVersion = version;
        shownTicks = run.ticks();
        lastChart = performance.now();
        chartPause = (lastChart - started) * chartShare;
    }

    return {
        refresh() {
            const wentBack = shownVersion !== null && run.ticks() < shownTicks;
            if (wentBack || performance.now() - lastChart >= chartPause) draw();
        },
        // The next refresh draws, whatever the pause and the counter say.
        invalidate() {
            shownVersion = null;
            lastChart = -Infinity;
        },
    };
}

// The lineage line: the living's common ancestor and the tree's file. Returns {line,
// showMrca(tick, NaN for none), showKnown()}: the tree is saved only where the lineage is known.
function createLineageLine(run, app, { names, report, lineageKnown }) {
    const mrcaLabel = element('span', {
        class: 'history-mrca',
        title:
            'Der Takt, zu dem der jüngste Vorfahr aller lebenden Tiere geboren wurde; eine gestrichelte Linie im Diagramm der Anzahl, wo er wechselte',
    });
    const tree = createTreeChoice(run, app, { names, report, lineageKnown });
    return {
        line: element('div', { class: 'history-line' }, mrcaLabel, element('span', { class: 'history-spacer' }), tree.box),
        showMrca(mrcaTick) {
            mrcaLabel.textContent = !Number.isNaN(mrcaTick)
                ? `Gemeinsamer Vorfahr: Takt ${groupedNumber(String(mrcaTick))}`
                : lineageKnown()
                    ? 'Gemeinsamer Vorfahr: noch keiner'
                    : 'Gemeinsamer Vorfahr: unbekannt';
        },
        showKnown() {
            tree.button.disabled = !lineageKnown();
            if (tree.button.disabled) tree.close();
        },
    };
}

export function createHistory(container, { Module, run, app, field, stats }) {
    container.classList.add('history-window');
    container.setAttribute('aria-label', 'Verlauf');
    let visible = false;

    // What a refused file or a failed save says, as the desktop's message box over the window.
    const message = element('p', { class: 'history-message', role: 'alert', hidden: true });
    const report = (text) => {
        message.textContent = text || '';
        message.hidden = !text;
    };
    // Not after loading a world whose file carries no ancestors, until the next "Neu".
    const lineageKnown = () => run.hasLineage();

    const state = createStateLine(app, (view) => {
        chart.setView(view);
        redrawNow();
    });
    const conditionsLabel = element('p', {
        class: 'history-conditions',
        hidden: true,
        title: 'Die Bedingungen, die von der Grundeinstellung abweichen',
    });

    const names = saveNames(Module, run); // with the run's seed and tick at each save
    const lineage = createLineageLine(run, app, { names, report, lineageKnown });

    // The chart and, beside it, the line of descent.
    const chartBox = element('div', { class: 'history-chart' });
    const descentBox = element('aside', { class: 'history-descent', hidden: true });
    const chartLine = element('div', { class: 'history-chart-line' }, chartBox, descentBox);

    // The overlays with their legend, and the film of the field at the row's right end, as the
    // desktop's.
    const overlays = createOverlays(Module, app, () => showLabels());
    const film = createFilm(field, { Module, report, download });
    const overlayLine = element(
        'div',
        { class: 'history-line' },
        ...overlays.controls,
        element('span', { class: 'history-spacer' }),
        ...film.controls,
    );

    container.replaceChildren(
        element('h2', { class: 'history-heading' }, 'Verlauf'),
        state.line,
        conditionsLabel,
        lineage.line,
        chartLine,
        overlayLine,
    );
    const looks = figureLooks(Module);
    const chart = new TEvolutionChart(chartBox, Module, looks);
    const descent = new TDescentView(descentBox, looks);
    // After a world file was read, taken or refused: the line shown is of no beast any more.
    function worldLoaded() {
        descent.hide();
        redrawNow();
    }
    const fileLine = createFileLine(run, app, {
        names,
        chart,
        report,
        loaded: worldLoaded,
    });
    container.append(fileLine, message);
    const pacing = createChartPacing(run, createColumns(Module), chart, {
        chartShare: Module.pacing().chartShare,
        stats,
        drawn: (history) => lineage.showMrca(history.mrcaTick),
    });

    function showLabels() {
        state.tickLabel.textContent = `Takt: ${groupedNumber(run.ticksText())}`;
        state.countLabel.textContent = `Anzahl: ${run.population()}`;
        const summary = run.conditionsSummary();
        conditionsLabel.textContent = summary;
        conditionsLabel.hidden = summary === '';
        lineage.showKnown();
        state.timeLapse.checked = app.timeLapse();
        overlays.show(app.overlays(), () => run.heatMaximum());
    }

    // The timer's refresh: the labels always, the chart when its pace allows.
    function refresh() {
        if (descent.shownTick !== null) {
            // A new world starts at tick 0 and a loaded one may hold no lineage: the line shown is of
            // a world gone.
            const now = Number(run.ticksText());
            if (now < descent.shownTick || !lineageKnown()) descent.hide();
        } else if (descent.showsNote() && lineageKnown()) descent.hide();
        showLabels();
        pacing.refresh();
    }

    function redrawNow() {
        pacing.invalidate();
        refresh();
    }

    function showDescent(slot) {
        if (!lineageKnown()) {
            descent.showNote();
            return;
        }
        const line = JSON.parse(run.descentJson(slot));
        if (line && Array.isArray(line.steps) && line.steps.length > 0) descent.showLine(line, Number(run.ticksText()));
        else descent.showNote();
    }

    return {
        refresh,
        show() {
            container.hidden = false;
            visible = true;
            redrawNow();
            chart.resize();
        },
        hide() {
            container.hidden = true;
            visible = false;
        },
        // The line of the beast in Slot, while the history is shown.
        showDescent(slot) {
            if (visible) showDescent(slot);
        },
        // The page's time-lapse and overlays changed elsewhere (F3, F5 to F7): shown at once.
        showTimeLapse(on) {
            state.timeLapse.checked = Boolean(on);
        },
        showOverlays() {
            showLabels();
        },
        // A world file was loaded elsewhere (dropped on the page), as after "Welt laden …".
        worldLoaded,
        // The frames the current or last film took: {frames, milliseconds}.
        filmTaken: film.taken,
    };
}
