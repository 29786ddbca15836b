// The history's files, as the desktop's history window has them (window/HistoryWindow.cpp): the
// history as CSV, the field and the chart as PNG pictures, the whole world saved as a download
// and a world loaded from a file chosen here; and "Stammbaum speichern …" with its two formats.
// Every file's bytes are the run's (the runner's CSV, PNG and world file); loading asks the page
// (app), which owns the world.
//
// createFileLine(run, app, {names, chart, report, loaded}) returns the line of buttons; loaded()
// is called after a world file was read, taken or refused. createTreeChoice(run, app, {names,
// report, lineageKnown}) returns the tree's save command, {box, button, close}. Names are the
// names a save offers (saveNames).

import { download, element, formatChoice } from './dom.js';
import { noLineageNote } from './descent.js';

// The names a save offers, by the page's names of what is saved (history, picture, chart,
// chartSvg, world, tree, treeNewick): the desktop's plain names with the run's seed and tick at
// the moment of the save (figure/FileNames.h, Module.saveFileName), "welt-7-t1770436.png".
export function saveNames(Module, run) {
    const names = {};
    for (const what of Object.keys(Module.fileNames()))
        Object.defineProperty(names, what, { enumerable: true, get: () => Module.saveFileName(what, run.seed(), run.ticks()) });
    return names;
}

// "Welt laden": File's bytes put in place of the world (app.loadWorld), its refusal reported;
// then loaded(), whether taken or refused.
async function loadWorldFile(app, file, report, loaded) {
    const bytes = new Uint8Array(await file.arrayBuffer());
    report(app.loadWorld(bytes, file.name));
    loaded();
}

export function createFileLine(run, app, { names, chart, report, loaded }) {
    const button = (text, title) => element('button', { type: 'button', title }, text);
    const saveHistoryButton = button('Verlauf speichern …', 'Der Verlauf als CSV-Tabelle');
    const savePictureButton = button('Bild speichern …', 'Das Feld als PNG-Bild');
    const saveChartButton = button('Diagramm speichern …', 'Das Diagramm als PNG-Bild');
    const saveWorldButton = button('Welt speichern …', 'Die ganze Welt als PNG-Bild, das sich wieder laden lässt');
    const loadWorldButton = button('Welt laden …', 'Eine gespeicherte Welt an die Stelle der jetzigen setzen');
    const fileInput = element('input', { type: 'file', accept: '.png,image/png', hidden: true, class: 'history-file' });

    saveHistoryButton.addEventListener('click', () => download(run.historyCsv(), names.history, 'text/csv'));
    savePictureButton.addEventListener('click', () => download(run.fieldPng(), names.picture, 'image/png'));
    saveChartButton.addEventListener('click', () =>
        chart.toCanvas().toBlob((blob) => download(blob, names.chart, 'image/png')),
    );
    saveWorldButton.addEventListener('click', () => {
        // A string is the refusal of a world too large to save, in the desktop's words.
        const saved = run.saveWorld();
        if (typeof saved === 'string') report(saved);
        else download(saved, names.world, 'image/png');
    });
    loadWorldButton.addEventListener('click', () => fileInput.click());
    fileInput.addEventListener('change', async () => {
        const file = fileInput.files && fileInput.files[0];
        fileInput.value = ''; // the same file chosen again loads again
        if (file) await loadWorldFile(app, file, report, loaded);
    });

    return element(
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
}

export function createTreeChoice(run, app, { names, report, lineageKnown }) {
    const button = element(
        'button',
        { type: 'button', title: 'Der Stammbaum der Lebenden und ihrer Vorfahren als Phylogenie-CSV oder im Newick-Format' },
        'Stammbaum speichern …',
    );
    // The desktop's filters (HistoryWindow.cpp), in its words from the module, but "Alle
    // Dateien": a download names its file.
    const types = app.treeFileTypes();
    const formats = [
        {
            label: types.csv,
            title: 'Eine Zeile je Tier mit Vorfahr, Geburt, Tod, Generation, Genen und Geburtsort, in den Spalten des ALife-Standards',
            name: () => names.tree, // the seed and tick at the save
            type: 'text/csv',
            text: () => run.phylogenyCsv(),
        },
        {
            label: types.newick,
            title: 'Der Baum in einer Zeile, wie ihn Programme für Stammbäume lesen; die Zweiglängen in Takten',
            name: () => names.treeNewick,
            type: 'text/plain',
            text: () => run.phylogenyNewick(),
        },
    ];
    const choice = formatChoice(button, formats, (format) => {
        if (!lineageKnown()) report(noLineageNote());
        else download(format.text(), format.name(), format.type);
    });
    return { box: choice.box, button, close: choice.close };
}

// A world file dropped on the page loads as one chosen with "Welt laden …" (loadWorldFile),
// its refusal reported with Report, then loaded(). Every file dropped on the page is taken here,
// so that a file that misses the field never makes the browser leave the page and its run.
export function acceptDroppedWorlds(target, app, report, loaded) {
    const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
    target.addEventListener('dragover', (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
    });
    target.addEventListener('drop', (event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        const file = event.dataTransfer.files[0];
        if (file) loadWorldFile(app, file, report, loaded);
    });
}
