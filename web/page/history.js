// The history "Verlauf" in the page, as the desktop's history window (window/HistoryWindow.ui):
// the ticks since the last new world and the population; the chart of the run so far with a
// line at each change of the conditions; the switch of what the turn panels show; the
// time-lapse; the way to the conditions; the field's overlays with their legend and its film;
// the living's common ancestor and the line of descent of a beast clicked in the field; and
// the files: the history, the field, the chart and the whole world saved as downloads, a world
// loaded from a file chosen here. It only shows what the run holds: loading asks the page (app),
// which owns the world.
//
// createHistory(container, run, app) returns {refresh, show, hide, showDescent, showTimeLapse,
// showOverlays}: main.js calls refresh every 250 ms while the history is shown and after "Neu"
// or a load. A click on a
// beast in the field (the page's first canvas) shows its line of descent here, as on the
// desktop; showDescent(slot) does the same for a slot the page chose.

import { TDescentChart, TEvolutionChart, groupedNumber } from './chart.js';
import { element, formatChoice } from './dom.js';
import { createFilm } from './film.js';
import './history.css';

// The chart may take at most 1 / ChartShare of the time: a chart of thousands of points costs
// milliseconds the run should not lose. The labels follow every refresh.
const ChartShare = 20;

// The desktop's default file names (HistoryWindow.cpp); the tree's Newick the same name with
// the extension of the desktop's Newick filter, as its file dialog gives a name typed without one.
const FileNames = {
    history: 'verlauf.csv',
    picture: 'feld.png',
    chart: 'verlauf.png',
    world: 'welt.png',
    tree: 'stammbaum.csv',
    treeNewick: 'stammbaum.nwk',
};

// The habit colours of the field (overlay/OverlayColours.h, HabitColour): the charts' six
// turns with vermillion and blue lightened to stand out from the dark ground, then the tie.
const FieldTurnColours = ['#E69F00', '#56B4E9', '#009E73', '#DC7829', '#0093E6', '#CC79A7'];
const TieColour = '#FFFFFF';
const HeatPalette = [
    '#440154', '#481A6C', '#472F7D', '#414487', '#39568C', '#31688E', '#2A788E', '#23888E',
    '#1F988B', '#22A884', '#35B779', '#54C568', '#7AD151', '#A5DB36', '#D2E21B', '#FDE725',
];

function checkbox(label, title) {
    const input = element('input', { type: 'checkbox' });
    const box = element('label', { title }, input, ` ${label}`);
    return { input, box };
}

// Offers Bytes (a Uint8Array of its own, a string or a Blob) as a download named Name.
function download(bytes, name, type) {
    const blob = bytes instanceof Blob ? bytes : new Blob([bytes], { type });
    const url = URL.createObjectURL(blob);
    const link = element('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// What a run without lineage (a world loaded from a file that carries no ids) says instead of
// a line or a tree, as the desktop's.
export function noLineageNote() {
    return (
        'Für diese Welt ist keine Abstammung bekannt: sie wurde aus einer Datei geladen, die ' +
        'keine Ahnen ihrer Tiere enthält. Nach „Neu“ zeichnet das Programm sie wieder auf.'
    );
}

function beastName(id) {
    return `Tier Nr. ${groupedNumber(String(id))}`;
}

// The line of descent beside the chart (window/DescentPanel.*): the beast clicked, its
// ancestor, the chart of its ancestors' chances at birth, and for the ancestor under the mouse
// when and where it was born and how many of the living descend from it. Read at the click
// and shown as it was then; the run goes on beside it.
class TDescentView {
    constructor(box) {
        this.box = box;
        this.shownTick = null; // the tick of the line shown, null for none or the note
        const hideButton = element(
            'button',
            { type: 'button', title: 'Die Abstammung ausblenden; ein Klick auf ein Tier im Feld zeigt sie wieder' },
            'Ausblenden',
        );
        hideButton.addEventListener('click', () => this.hide());
        this.beastLabel = element('p', { class: 'descent-beast' });
        this.ancestorLabel = element('p', { class: 'descent-ancestor' });
        const chartBox = element('div', {
            class: 'descent-chart',
            title: 'Die Maus über der Linie zeigt den Vorfahren, dessen Chancen dort gelten',
        });
        this.stepLabel = element('p', { class: 'descent-step' });
        this.lineBox = element(
            'div',
            { class: 'descent-line' },
            this.beastLabel,
            this.ancestorLabel,
            element('p', { class: 'descent-chart-title' }, 'Drehchancen der Vorfahren bei ihrer Geburt'),
            chartBox,
            this.stepLabel,
        );
        this.unknownLabel = element('p', { class: 'descent-unknown', hidden: true });
        box.replaceChildren(
            element(
                'div',
                { class: 'history-line' },
                element('h3', { class: 'descent-title' }, 'Abstammung'),
                element('span', { class: 'history-spacer' }),
                hideButton,
            ),
            this.lineBox,
            this.unknownLabel,
        );
        this.line = null;
        this.chart = new TDescentChart(chartBox, (step) => this.showStep(step));
    }

    showLine(line, now) {
        this.line = line;
        this.shownTick = now;
        const beast = line.steps[line.steps.length - 1];
        this.beastLabel.textContent =
            `${beastName(beast.id)}, Generation ${groupedNumber(beast.generation)}, ` +
            `bei Takt ${groupedNumber(String(now))}`;
        const ancestor = line.steps.length > 1 ? line.steps[line.steps.length - 2].id : 0;
        this.ancestorLabel.textContent =
            Number(ancestor) === 0
                ? 'Vorfahr: keiner, eines der Tiere, mit denen die Welt begann'
                : `Vorfahr: ${beastName(ancestor)}`;
        this.lineBox.hidden = false;
        this.unknownLabel.hidden = true;
        this.box.hidden = false;
        this.chart.setSteps(line.steps, now);
        this.showStep(line.steps.length - 1);
    }

    showStep(index) {
        const line = this.line;
        if (!line) return;
        const step = line.steps[index];
        const born =
            `${beastName(step.id)}, Generation ${groupedNumber(step.generation)}, ` +
            `geboren bei Takt ${groupedNumber(String(step.origin))} ` +
            (step.garden ? 'im Garten' : 'auf dem offenen Feld');
        // The beast clicked lived at the click: it counts itself, which reads oddly as a descent.
        const living = groupedNumber(line.living);
        const share =
            index + 1 === line.steps.length
                ? `Das gewählte Tier, eines der ${living} Lebenden.`
                : `Von ihm stammen ${groupedNumber(step.descendants)} der ${living} Lebenden ab.`;
        this.stepLabel.textContent = `${born}:\n${share}`;
    }

    showNote() {
        this.line = null;
        this.shownTick = null;
        this.lineBox.hidden = true;
        this.unknownLabel.textContent = noLineageNote();
        this.unknownLabel.hidden = false;
        this.box.hidden = false;
    }

    showsNote() {
        return !this.box.hidden && !this.unknownLabel.hidden;
    }

    hide() {
        this.line = null;
        this.shownTick = null;
        this.box.hidden = true;
    }
}

export function createHistory(container, run, app) {
    container.classList.add('history-window');
    container.setAttribute('aria-label', 'Verlauf');

    // The state line: ticks, population, the turn panels' view, the time-lapse, the conditions.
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
    const stateLine = element(
        'div',
        { class: 'history-line' },
        tickLabel,
        countLabel,
        element('span', { class: 'history-spacer' }),
        turnView,
        timeLapse.box,
        conditionsButton,
    );
    const conditionsLabel = element('p', {
        class: 'history-conditions',
        hidden: true,
        title: 'Die Bedingungen, die von der Grundeinstellung abweichen',
    });

    // The lineage line: the common ancestor and the tree's file.
    const mrcaLabel = element('span', {
        class: 'history-mrca',
        title:
            'Der Takt, zu dem der jüngste Vorfahr aller lebenden Tiere geboren wurde; eine gestrichelte Linie im Diagramm der Anzahl, wo er wechselte',
    });
    const treeButton = element(
        'button',
        { type: 'button', title: 'Der Stammbaum der Lebenden und ihrer Vorfahren als Phylogenie-CSV oder im Newick-Format' },
        'Stammbaum speichern …',
    );
    // The desktop's filters (HistoryWindow.cpp), in its words from the module, but "Alle
    // Dateien": a download names its file.
    const treeTypes = app.treeFileTypes();
    const treeFormats = [
        {
            label: treeTypes.csv,
            title: 'Eine Zeile je Tier mit Vorfahr, Geburt, Tod, Generation, Genen und Geburtsort, in den Spalten des ALife-Standards',
            name: FileNames.tree,
            type: 'text/csv',
            text: () => run.phylogenyCsv(),
        },
        {
            label: treeTypes.newick,
            title: 'Der Baum in einer Zeile, wie ihn Programme für Stammbäume lesen; die Zweiglängen in Takten',
            name: FileNames.treeNewick,
            type: 'text/plain',
            text: () => run.phylogenyNewick(),
        },
    ];
    const treeChoice = formatChoice(treeButton, treeFormats, (format) => {
        if (!lineageKnown()) report(noLineageNote());
        else download(format.text(), format.name, format.type);
    });
    const lineageLine = element(
        'div',
        { class: 'history-line' },
        mrcaLabel,
        element('span', { class: 'history-spacer' }),
        treeChoice.box,
    );

    // The chart and, beside it, the line of descent.
    const chartBox = element('div', { class: 'history-chart' });
    const descentBox = element('aside', { class: 'history-descent', hidden: true });
    const chartLine = element('div', { class: 'history-chart-line' }, chartBox, descentBox);

    // The overlays with their legend.
    const colours = checkbox(
        'Farben',
        'Jedes Tier in der Farbe seiner Gewohnheit, seiner wahrscheinlichsten Drehung; weiß, wo zwei gleich wahrscheinlich sind (F5)',
    );
    const trails = checkbox('Spuren', 'Der Weg jedes Tieres über seine letzten 200 Takte, verblassend (F6)');
    const heat = checkbox('Aufenthalt', 'Wo sich die Tiere aufgehalten haben, seit „Neu“ oder seit dem Einschalten (F7)');
    const habitLegend = element('span', { class: 'history-legend-habits', hidden: true }, 'Gewohnheit in Grad:');
    for (let entry = 1; entry <= 7; ++entry) {
        const habit = entry % 7;
        habitLegend.append(
            element(
                'span',
                { class: 'history-legend-entry' },
                element('span', {
                    class: 'history-swatch',
                    style: `background-color: ${habit === 0 ? TieColour : FieldTurnColours[habit - 1]}`,
                }),
                habit === 0 ? 'unentschieden' : `${60 * habit}`,
            ),
        );
    }
    const heatMost = element('span', { class: 'history-heat-most' }, '1');
    const heatLegend = element(
        'span',
        { class: 'history-legend-heat', hidden: true },
        'Aufenthalt: 1 ',
        element('span', {
            class: 'history-heat-scale',
            style: `background: linear-gradient(to right, ${HeatPalette.join(', ')})`,
        }),
        ' ',
        heatMost,
    );
    const legend = element(
        'span',
        {
            class: 'history-legend',
            title:
                'Die Farben der Gewohnheiten und die Skala des Aufenthalts: Besuche je Bildpunkt, von 1 bis zum häufigsten, logarithmisch',
        },
        habitLegend,
        heatLegend,
    );
    // The film of the field (the page's first canvas) at the row's right end, as the desktop's.
    const film = createFilm(document.querySelector('canvas'), { report, download });
    const overlayLine = element(
        'div',
        { class: 'history-line' },
        colours.box,
        trails.box,
        heat.box,
        legend,
        element('span', { class: 'history-spacer' }),
        ...film.controls,
    );

    // The files.
    const button = (text, title) => element('button', { type: 'button', title }, text);
    const saveHistoryButton = button('Verlauf speichern …', 'Der Verlauf als CSV-Tabelle');
    const savePictureButton = button('Bild speichern …', 'Das Feld als PNG-Bild');
    const saveChartButton = button('Diagramm speichern …', 'Das Diagramm als PNG-Bild');
    const saveWorldButton = button('Welt speichern …', 'Die ganze Welt als PNG-Bild, das sich wieder laden lässt');
    const loadWorldButton = button('Welt laden …', 'Eine gespeicherte Welt an die Stelle der jetzigen setzen');
    const fileInput = element('input', { type: 'file', accept: '.png,image/png', hidden: true, class: 'history-file' });
    const fileLine = element(
        'div',
        { class: 'history-line history-files' },
        element('span', { class: 'history-spacer' }),
        saveHistoryButton,
        savePictureButton,
        saveChartButton,
        saveWorldButton,
        loadWorldButton,
        fileInput,
    );
    // What a refused file or a failed save says, as the desktop's message box over the window.
    const message = element('p', { class: 'history-message', role: 'alert', hidden: true });

    container.replaceChildren(
        element('h2', { class: 'history-heading' }, 'Verlauf'),
        stateLine,
        conditionsLabel,
        lineageLine,
        chartLine,
        overlayLine,
        fileLine,
        message,
    );

    const chart = new TEvolutionChart(chartBox);
    const descent = new TDescentView(descentBox);

    // What the chart last showed (the tick and the conditions), so that an unchanged run is not
    // drawn again, and the pause after a drawing that keeps the chart to its share of the time.
    let shownKey = null;
    let shownConditions = '';
    let lastChart = -Infinity;
    let chartPause = 0;
    let visible = false;

    function report(text) {
        message.textContent = text || '';
        message.hidden = !text;
    }

    function showMrca(mrcaTick, lineageKnown) {
        mrcaLabel.textContent =
            mrcaTick !== null && mrcaTick !== undefined
                ? `Gemeinsamer Vorfahr: Takt ${groupedNumber(String(mrcaTick))}`
                : lineageKnown
                    ? 'Gemeinsamer Vorfahr: noch keiner'
                    : 'Gemeinsamer Vorfahr: unbekannt';
    }

    // Not after loading a world whose file carries no ancestors, until the next "Neu".
    function lineageKnown() {
        return run.hasLineage();
    }

    function showLabels() {
        tickLabel.textContent = `Takt: ${groupedNumber(run.ticksText())}`;
        countLabel.textContent = `Anzahl: ${run.population()}`;
        shownConditions = run.conditionsJson();
        const summary = run.conditionsSummary();
        conditionsLabel.textContent = summary;
        conditionsLabel.hidden = summary === '';
        treeButton.disabled = !lineageKnown();
        if (treeButton.disabled) treeChoice.close();
        timeLapse.input.checked = app.timeLapse();
        const on = app.overlays();
        colours.input.checked = !!on.colours;
        trails.input.checked = !!on.trails;
        heat.input.checked = !!on.heat;
        habitLegend.hidden = !on.colours;
        heatLegend.hidden = !on.heat;
        // Visits per pixel, logarithmic as the field's colours: the bar's middle is the square
        // root of the most.
        if (on.heat) heatMost.textContent = groupedNumber(Math.max(run.heatMaximum(), 1));
    }

    function showChart() {
        // Conditions changed at the same tick add a line at it.
        const key = `${run.ticksText()} ${shownConditions}`;
        if (key === shownKey) return;
        const started = performance.now();
        const history = JSON.parse(run.historyJson());
        chart.setData(history.rows || [], history.changes || [], history.coalescences || []);
        showMrca(history.mrcaTick, lineageKnown());
        shownKey = key;
        lastChart = performance.now();
        chartPause = (lastChart - started) * ChartShare;
    }

    // The timer's refresh: the labels always, the chart when its pause is over. After "Neu" or
    // a load the page calls it too: a tick count that went back draws at once.
    function refresh() {
        if (descent.shownTick !== null) {
            // A new world starts at tick 0 and a loaded one may hold no lineage: the line shown is of
            // a world gone.
            const now = Number(run.ticksText());
            if (now < descent.shownTick || !lineageKnown()) descent.hide();
        } else if (descent.showsNote() && lineageKnown()) descent.hide();
        showLabels();
        const wentBack = shownKey !== null && BigInt(run.ticksText()) < BigInt(shownKey.split(' ')[0]);
        if (wentBack || performance.now() - lastChart >= chartPause) showChart();
    }

    function redrawNow() {
        shownKey = null;
        lastChart = -Infinity;
        refresh();
    }

    function turnViewChanged() {
        chart.setView({ shares: sharesInput.checked, pooled: pooled.input.checked });
        redrawNow();
    }
    meansInput.addEventListener('change', turnViewChanged);
    sharesInput.addEventListener('change', turnViewChanged);
    pooled.input.addEventListener('change', turnViewChanged);

    timeLapse.input.addEventListener('change', () => app.setTimeLapse(timeLapse.input.checked));
    conditionsButton.addEventListener('click', () => app.showConditions());
    for (const box of [colours, trails, heat])
        box.input.addEventListener('change', () => {
            app.setOverlays({ colours: colours.input.checked, trails: trails.input.checked, heat: heat.input.checked });
            showLabels();
        });

    saveHistoryButton.addEventListener('click', () => download(run.historyCsv(), FileNames.history, 'text/csv'));
    savePictureButton.addEventListener('click', () => download(run.fieldPng(), FileNames.picture, 'image/png'));
    saveChartButton.addEventListener('click', () =>
        chart.toCanvas().toBlob((blob) => download(blob, FileNames.chart, 'image/png')),
    );
    saveWorldButton.addEventListener('click', () => {
        // A string is the refusal of a world too large to save, in the desktop's words.
        const saved = run.saveWorld();
        if (typeof saved === 'string') report(saved);
        else download(saved, FileNames.world, 'image/png');
    });
    loadWorldButton.addEventListener('click', () => fileInput.click());
    fileInput.addEventListener('change', async () => {
        const file = fileInput.files && fileInput.files[0];
        fileInput.value = ''; // the same file chosen again loads again
        if (!file) return;
        const bytes = new Uint8Array(await file.arrayBuffer());
        const refusal = app.loadWorld(bytes, file.name);
        report(refusal);
        descent.hide();
        redrawNow();
    });

    function showDescent(slot) {
        if (!lineageKnown()) {
            descent.showNote();
            return;
        }
        const line = JSON.parse(run.descentJson(slot));
        if (line && Array.isArray(line.steps) && line.steps.length > 0) descent.showLine(line, Number(run.ticksText()));
        else descent.showNote();
    }

    // A click on a beast in the field shows its line while the history is shown, as the
    // desktop's click does beside the characteristics.
    const field = document.querySelector('canvas');
    if (field)
        field.addEventListener('click', (event) => {
            if (!visible) return;
            const box = field.getBoundingClientRect();
            const x = Math.floor(((event.clientX - box.left) * field.width) / box.width);
            const y = Math.floor(((event.clientY - box.top) * field.height) / box.height);
            const slot = run.beastAt(x, y);
            if (slot > 0) showDescent(slot);
        });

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
        showDescent,
        // The page's time-lapse and overlays changed elsewhere (F3, F5 to F7): shown at once.
        showTimeLapse(on) {
            timeLapse.input.checked = Boolean(on);
        },
        showOverlays() {
            showLabels();
        },
        // The frames the current or last film took: {frames, milliseconds}.
        filmTaken: film.taken,
    };
}
