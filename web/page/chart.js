// The history's figure in the page: three panels over one tick axis, drawn with uPlot as the
// desktop's chart draws them (charts/EvolutionChart.cpp, charts/ChartPanel.cpp). Top, the
// population (all beasts and those in the garden); middle, the turns of the garden's beasts;
// bottom, those of the open field's. The turn panels show the mean chances or the habit
// shares stacked to 100 %, of the six turns or of the four left when mirror turns are pooled,
// with a fourth panel then, the mean turning angle. Thin lines mark the changes of the
// conditions in every panel, dashed ones the new common ancestors in the population panel.
//
// The rows are the history's columns (columns.js: typed arrays, NaN where a region holds no
// beast), a gap in its line where NaN.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { groupedNumber } from './dom.js';
import {
    AxisTitleFont,
    Black,
    Blue,
    BluishGreen,
    CoalescenceDash,
    Font,
    GridGrey,
    LineWidth,
    MarkerColour,
    TurnColours,
    legendEntry,
    splitsOf,
    tickStep,
    withAlpha,
} from './plotting.js';

// A layer of stacked habit shares, in its line's colour: 0.5 opaque, as the desktop's.
const StackOpacity = 0.5;

// The layout in CSS pixels, the desktop figure's (ChartPanel.h).
const LeftBand = 78; // y labels and the rotated y title
const RightBand = 118; // the legends' column
const BottomBand = 50; // the bottom plot's tick labels and the "Takt" title
const PlotHeight = 150;
const LeastPlotWidth = 80;
const DotSize = 4;

// At most this many steps along x, so that labels such as "1 000 000" keep apart; the counts'.
const TickSteps = 8;
const CountSteps = 5;

// Before the first setData: no rows, every column empty.
const NoRows = (() => {
    const none = () => new Float64Array(0);
    const six = () => Array.from({ length: 6 }, none);
    return {
        tick: none(),
        population: none(),
        inGarden: none(),
        gardenTurns: six(),
        fieldTurns: six(),
        gardenHabits: six(),
        fieldHabits: six(),
        gardenAngle: none(),
        fieldAngle: none(),
        changes: [],
        coalescences: [],
    };
})();

// A line's values as uPlot takes them: NaN, a row without a value, is null, a gap in the line;
// without gaps the numbers as they are. Values are the page's own (columns.js), and uPlot's
// data is replaced by the next setData whenever they change.
function withGaps(values) {
    if (!values.includes(NaN)) return values;
    const line = new Array(values.length);
    for (let i = 0; i < values.length; ++i) {
        const v = values[i];
        line[i] = Number.isNaN(v) ? null : v;
    }
    return line;
}

// The pooled turns, in the desktop's order: 60 + 300, 120 + 240, 180, 360 degrees; a sum with
// a row without values (NaN) has none either.
function poolMirrors(turns) {
    const sum = (a, b) => a.map((v, i) => v + b[i]);
    return [sum(turns[0], turns[4]), sum(turns[1], turns[3]), turns[2], turns[5]];
}

// Shares stacked for drawing: the running sum from the bottom, brought to 100 at the top.
function stackedShares(shares) {
    const sum = shares.reduce((a, b) => a + b, 0);
    if (!(sum > 0)) return null;
    let below = 0;
    const tops = shares.map((s) => (below += s) * (100 / sum));
    tops[tops.length - 1] = 100; // the running sum's rounding must not leave the top short
    return tops;
}

// A turn panel's lines of Region: six (or four pooled), a gap where the region holds no beast
// or, for shares, where the row knows no habits (the module's NaN).
function turnSeries(history, region, view) {
    const columns = view.shares ? history[`${region}Habits`] : history[`${region}Turns`];
    const lines = view.pooled ? poolMirrors(columns) : columns;
    if (!view.shares) return lines.map(withGaps);
    const rows = history.tick.length;
    const tops = lines.map(() => new Array(rows).fill(null));
    for (let i = 0; i < rows; ++i) {
        const stacked = stackedShares(lines.map((line) => line[i]));
        if (stacked) stacked.forEach((top, k) => (tops[k][i] = top));
    }
    return tops;
}

function turnLines(view) {
    if (view.pooled)
        return [
            ['leichte Kurve', TurnColours[0]],
            ['scharfe Kurve', TurnColours[1]],
            ['Umkehr', TurnColours[2]],
            ['geradeaus', TurnColours[5]],
        ];
    return TurnColours.map((colour, k) => [`${60 * (k + 1)} Grad`, colour]);
}

function turnTitle(region, view) {
    const garden = region === 'garden';
    if (view.shares) {
        const title = garden ? 'Gewohnheiten im Garten' : 'Gewohnheiten auf dem offenen Feld';
        return garden ? `${title} (wahrscheinlichste Drehung je Tier)` : title;
    }
    return garden ? 'Drehungen im Garten' : 'Drehungen auf dem offenen Feld';
}

function turnAxisTitle(view) {
    return view.shares ? 'Tiere in %' : 'Chance in %';
}

// The angle panel's title; with rows, the angles of the last.
function angleTitle(history) {
    const title = 'Mittlerer Drehwinkel';
    const last = history.tick.length - 1;
    if (last < 0) return title;
    const degrees = (angles) => (Number.isNaN(angles[last]) ? '–' : `${Math.round(angles[last])} Grad`);
    return `${title}, zuletzt: im Garten ${degrees(history.gardenAngle)}, auf dem offenen Feld ${degrees(history.fieldAngle)}`;
}

// Lone points between gaps, which a line cannot show: drawn as dots.
function lonePoints(u, seriesIndex) {
    const ys = u.data[seriesIndex];
    const lone = [];
    for (let i = 0; i < ys.length; ++i)
        if (ys[i] !== null && (i === 0 || ys[i - 1] === null) && (i + 1 === ys.length || ys[i + 1] === null))
            lone.push(i);
    return lone.length > 0 ? lone : null;
}

// The figure: makes its panels in Container and draws what setData gives it.
export class TEvolutionChart {
    constructor(container) {
        this.container = container;
        this.view = { shares: false, pooled: false };
        this.marks = { changes: [], coalescences: [] }; // the ticks of the lines over the plots
        this.panels = [];
        // The shared tick range and the population's count range, read by the scales' ranges.
        this.xRange = [0, 10];
        this.countTop = 10;
        this.make();
        this.resizeObserver = new ResizeObserver(() => this.resize());
        this.resizeObserver.observe(container);
    }

    width() {
        return Math.max(this.container.clientWidth || 900, LeftBand + LeastPlotWidth + RightBand);
    }

    // The panels of the current view, with their titles and legends; made anew when the view
    // changes, since the series (and the fourth panel) differ.
    make() {
        for (const panel of this.panels) panel.plot.destroy();
        this.panels = [];
        this.container.replaceChildren();
        const view = this.view;
        const turns = turnLines(view);
        const plans = [
            {
                key: 'population',
                title: 'Anzahl der Tiere',
                yTitle: 'Anzahl',
                lines: [
                    ['alle', Black],
                    ['im Garten', BluishGreen],
                ],
                y: () => [0, this.countTop],
                yStep: () => tickStep(Math.max(this.countTop, 10), CountSteps),
            },
            {
                key: 'garden',
                title: turnTitle('garden', view),
                yTitle: turnAxisTitle(view),
                lines: turns,
                stacked: view.shares,
                y: () => [0, 100],
                yStep: () => 20,
            },
            {
                key: 'field',
                title: turnTitle('field', view),
                yTitle: turnAxisTitle(view),
                lines: turns,
                stacked: view.shares,
                y: () => [0, 100],
                yStep: () => 20,
            },
        ];
        if (view.pooled)
            plans.push({
                key: 'angle',
                title: angleTitle(NoRows),
                yTitle: 'Grad',
                lines: [
                    ['im Garten', BluishGreen],
                    ['offenes Feld', Blue],
                ],
                y: () => [0, 180],
                yStep: () => 30,
            });
        plans.forEach((plan, index) => this.panels.push(this.makePanel(plan, index === plans.length - 1)));
        // Empty until the next setData, which the view's owner gives at once.
        this.fill(NoRows);
    }

    // A panel's title, plot box and legend in the container, in the desktop figure's bands.
    makePanelBox(plan) {
        const box = document.createElement('div');
        box.className = 'chart-panel';
        box.dataset.panel = plan.key;
        const title = document.createElement('div');
        title.className = 'chart-title';
        title.textContent = plan.title;
        title.style.marginLeft = `${LeftBand}px`;
        const row = document.createElement('div');
        row.className = 'chart-row';
        const plotBox = document.createElement('div');
        const legend = document.createElement('div');
        legend.className = 'chart-legend';
        legend.style.width = `${RightBand}px`;
        // The turns' legend serves the garden and the field, which share their colours: it stands
        // once, beside the middle of the two plots.
        if (plan.key !== 'field') for (const [name, colour] of plan.lines) legend.append(legendEntry(name, colour, false));
        if (plan.key === 'garden') {
            legend.style.position = 'relative';
            legend.style.top = `${PlotHeight + 32 - 10 * plan.lines.length}px`;
        }
        let coalescenceEntry = null;
        if (plan.key === 'population') {
            coalescenceEntry = legendEntry('neuer gemein-\nsamer Vorfahr', MarkerColour, true);
            coalescenceEntry.classList.add('chart-coalescence');
            coalescenceEntry.hidden = true;
            legend.append(coalescenceEntry);
        }
        row.append(plotBox, legend);
        box.append(title, row);
        this.container.append(box);
        return { box, title, legend, coalescenceEntry, plotBox };

    }

    // A panel's uPlot series and, for stacked shares, the bands between its layers.
    static panelSeries(plan) {
        const series = [{}];
        plan.lines.forEach(([name, colour], k) => {
            series.push({
                label: name,
                stroke: colour,
                width: LineWidth,
                spanGaps: false,
                // Shares: the bottom layer fills down to 0, the others down to the layer below (bands).
                fill: plan.stacked && k === 0 ? withAlpha(colour, StackOpacity) : undefined,
                fillTo: 0,
                points: { show: false, size: DotSize, fill: colour, stroke: colour, filter: lonePoints },
            });
        });
        const bands = [];
        if (plan.stacked)
            for (let k = 1; k < plan.lines.length; ++k)
                bands.push({ series: [k + 1, k], fill: withAlpha(plan.lines[k][1], StackOpacity) });

        return { series, bands };
    }

    // A panel's tick axis (numbered under the lowest panel only) and its value axis.
    panelAxes(plan, lowest) {
        const xAxis = {
            scale: 'x',
            stroke: Black,
            font: Font,
            labelFont: AxisTitleFont,
            grid: { stroke: GridGrey, width: 1 },
            ticks: { show: lowest, stroke: Black, width: 1, size: 5 },
            border: { show: true, stroke: Black, width: 1 },
            splits: () => splitsOf(this.xRange[0], this.xRange[1], tickStep(this.xRange[1] - this.xRange[0], TickSteps)),
            // The tick axis is numbered under the lowest panel only, as the desktop's.
            values: (u, splits) => splits.map((v) => (lowest ? groupedNumber(v) : '')),
            size: lowest ? BottomBand - 22 : 6,
            label: lowest ? 'Takt' : undefined,
            labelSize: lowest ? 22 : 0,
        };
        const yAxis = {
            scale: 'y',
            stroke: Black,
            font: Font,
            labelFont: AxisTitleFont,
            label: plan.yTitle,
            labelSize: 22,
            size: LeftBand - 22,
            grid: { stroke: GridGrey, width: 1 },
            ticks: { show: true, stroke: Black, width: 1, size: 5 },
            border: { show: true, stroke: Black, width: 1 },
            splits: () => {
                const [min, max] = plan.y();
                return splitsOf(min, max, plan.yStep());
            },
            values: (u, splits) => splits.map((v) => groupedNumber(v)),
        };
        return [xAxis, yAxis];
    }

    makePanel(plan, lowest) {
        const { box, title, legend, coalescenceEntry, plotBox } = this.makePanelBox(plan);
        const { series, bands } = TEvolutionChart.panelSeries(plan);
        const panel = { plan, box, title, legend, coalescenceEntry, lowest };
        const options = {
            width: this.width() - RightBand,
            height: PlotHeight + (lowest ? BottomBand : 6) + 8,
            legend: { show: false },
            padding: [8, 28, 0, 0],
            cursor: {
                y: false,
                points: { show: false },
                drag: { x: false, y: false, setScale: false },
                sync: { key: 'wimmelfeld-history' },
            },
            select: { show: false },
            scales: {
                x: { time: false, auto: false, range: () => this.xRange },
                y: { auto: false, range: () => plan.y() },
            },
            axes: this.panelAxes(plan, lowest),
            series,
            bands,
            hooks: { draw: [(u) => this.drawMarks(u, panel)] },
        };
        panel.plot = new uPlot(options, [[]].concat(plan.lines.map(() => [])), plotBox);
        return panel;
    }

    // The change lines in every panel, the new common ancestors dashed in the population's.
    drawMarks(u, panel) {
        // The ranges as drawn, for a reader of the page (and its tests) without the canvas.
        Object.assign(panel.box.dataset, {
            xMin: u.scales.x.min,
            xMax: u.scales.x.max,
            yMin: u.scales.y.min,
            yMax: u.scales.y.max,
        });
        const ctx = u.ctx;
        const { left, top, width, height } = u.bbox;
        const [min, max] = this.xRange;
        const line = (tick, dash) => {
            if (tick < min || tick > max || max <= min) return false;
            // On a device pixel's middle, so that the line stays one pixel wide at 1:1.
            const x = Math.floor(u.valToPos(tick, 'x', true)) + 0.5;
            ctx.setLineDash(dash);
            ctx.beginPath();
            ctx.moveTo(x, top);
            ctx.lineTo(x, top + height);
            ctx.stroke();
            return true;
        };
        ctx.save();
        ctx.beginPath();
        ctx.rect(left, top, width, height);
        ctx.clip();
        ctx.strokeStyle = MarkerColour;
        ctx.lineWidth = Math.max(1, Math.round(devicePixelRatio));
        // The ticks of the lines drawn, beside the ranges.
        panel.box.dataset.changes = this.marks.changes.filter((tick) => line(tick, [])).join(' ');
        if (panel.plan.key === 'population') {
            const dash = CoalescenceDash.map((d) => d * devicePixelRatio);
            const drawn = this.marks.coalescences.filter((tick) => line(tick, dash));
            panel.box.dataset.coalescences = drawn.join(' ');
            panel.coalescenceEntry.hidden = drawn.length === 0;
        }
        ctx.restore();
    }

    // Shows History, the history's columns and marks (columns.js): the rows in tick order, lines
    // at its changes, dashed ones at its coalescences.
    // Returns the milliseconds spent, {lines, drawn} (fill).
    setData(history) {
        return this.fill(history);
    }

    setView(view) {
        if (view.shares === this.view.shares && view.pooled === this.view.pooled) return;
        this.view = { shares: view.shares, pooled: view.pooled };
        this.make();
    }

    // Each panel's lines of History for the view shown. Returns the milliseconds spent making
    // the lines and drawing them, {lines, drawn}.
    fill(history) {
        const begin = performance.now();
        const xs = history.tick;
        let first = xs.length > 0 ? xs[0] : 0;
        let last = xs.length > 0 ? xs[xs.length - 1] : 0;
        // A single row, or none: a short axis rather than an empty one.
        if (last <= first) last = first + 10;
        this.xRange = [first, last];
        this.marks = { changes: Array.from(history.changes), coalescences: Array.from(history.coalescences) };
        let most = 0;
        for (const count of history.population) most = Math.max(most, count);
        const countStep = tickStep(Math.max(most, 10), CountSteps);
        this.countTop = Math.ceil(Math.max(most, 1) / countStep) * countStep;

        const lines = this.panels.map((panel) => {
            const key = panel.plan.key;
            if (key === 'population') return [withGaps(history.population), withGaps(history.inGarden)];
            if (key === 'angle') return [withGaps(history.gardenAngle), withGaps(history.fieldAngle)];
            return turnSeries(history, key, this.view);
        });
        const made = performance.now();
        this.panels.forEach((panel, index) => {
            if (panel.plan.key === 'angle') panel.title.textContent = angleTitle(history);
            // The count axis follows the rows: a scale that is not ranged from its data keeps
            // its range through setData unless it is set again.
            const [yMin, yMax] = panel.plan.y();
            panel.plot.batch(() => {
                panel.plot.setData([xs].concat(lines[index]));
                panel.plot.setScale('y', { min: yMin, max: yMax });
            });
        });
        return { lines: made - begin, drawn: performance.now() - made };
    }

    resize() {
        const width = this.width() - RightBand;
        for (const panel of this.panels)
            if (panel.plot.width !== width) panel.plot.setSize({ width, height: panel.plot.height });
    }

    // The figure as one PNG-ready canvas: titles, plots and legends on white, at the screen's
    // resolution, as the page shows it.
    toCanvas() {
        const scale = devicePixelRatio || 1;
        const width = this.width();
        const titleBand = 30;
        let height = 0;
        for (const panel of this.panels) height += titleBand + panel.plot.height;
        const canvas = document.createElement('canvas');
        canvas.width = Math.round(width * scale);
        canvas.height = Math.round(height * scale);
        const ctx = canvas.getContext('2d');
        ctx.scale(scale, scale);
        ctx.fillStyle = '#FFFFFF';
        ctx.fillRect(0, 0, width, height);
        let top = 0;
        for (const panel of this.panels) {
            ctx.fillStyle = Black;
            ctx.font = 'bold 15px "Liberation Sans", Arial, Helvetica, sans-serif';
            ctx.textBaseline = 'alphabetic';
            ctx.fillText(panel.title.textContent, LeftBand, top + titleBand - 8);
            top += titleBand;
            ctx.drawImage(panel.plot.ctx.canvas, 0, top, panel.plot.width, panel.plot.height);
            let y = top + 18;
            ctx.font = Font;
            ctx.textBaseline = 'middle';
            for (const entry of panel.legend.children) {
                if (entry.hidden) continue;
                const sample = entry.querySelector('.chart-sample');
                ctx.strokeStyle = sample.dataset.colour;
                ctx.lineWidth = 2 * LineWidth;
                ctx.setLineDash(entry.classList.contains('chart-coalescence') ? CoalescenceDash : []);
                const x = width - RightBand + 14;
                ctx.beginPath();
                ctx.moveTo(x, y);
                ctx.lineTo(x + 22, y);
                ctx.stroke();
                ctx.setLineDash([]);
                const lines = entry.querySelector('.chart-name').textContent.split('\n');
                lines.forEach((text, i) => ctx.fillText(text, x + 28, y + 14 * i));
                y += 20 * lines.length;
            }
            top += panel.plot.height;
        }
        return canvas;
    }
}
