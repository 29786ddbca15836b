// The history's figure in the page: three panels over one tick axis, drawn with uPlot as the
// desktop's chart draws them (charts/EvolutionChart.cpp, charts/ChartPanel.cpp). Top, the
// population (all beasts and those in the garden); middle, the turns of the garden's beasts;
// bottom, those of the open field's. The turn panels show the mean chances or the habit
// shares stacked to 100 %, of the six turns or of the four left when mirror turns are pooled,
// with a fourth panel then, the mean turning angle. Thin lines mark the changes of the
// conditions in every panel, dashed ones the new common ancestors in the population panel.
//
// The panels, their titles, lines, values and axes are the module's (figure/, through
// columns.js and plotting.js): the chart only draws them, a value of NaN as a gap in its line.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';
import { withAlpha } from './plotting.js';

// The plots' height in CSS pixels: the page's choice, the bands around it the figure's.
export const PlotHeight = 150;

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

// Lone points between gaps, which a line cannot show: drawn as dots.
function lonePoints(u, seriesIndex) {
    const ys = u.data[seriesIndex];
    const lone = [];
    for (let i = 0; i < ys.length; ++i)
        if (ys[i] !== null && (i === 0 || ys[i - 1] === null) && (i + 1 === ys.length || ys[i + 1] === null))
            lone.push(i);
    return lone.length > 0 ? lone : null;
}

// The figure: makes its panels in Container and draws what setData gives it. Module gives the
// panels of a view with their titles and lines; Looks are plotting.js's.
export class TEvolutionChart {
    constructor(container, Module, looks) {
        this.container = container;
        this.Module = Module;
        this.looks = looks;
        this.view = { shares: false, pooled: false };
        this.marks = { changes: [], coalescences: [] }; // the ticks of the lines over the plots
        this.panels = [];
        // The shared tick range and the value axes, read by the scales' ranges and splits.
        this.xRange = [0, 10];
        this.axes = { countStep: 2, countTop: 10, percentStep: looks.layout.percentStep, angleStep: looks.layout.angleStep };
        this.make();
        this.resizeObserver = new ResizeObserver(() => this.resize());
        this.resizeObserver.observe(container);
    }

    width() {
        const { leftBand, leastPlotWidth, rightBand } = this.looks.layout;
        return Math.max(this.container.clientWidth || 900, leftBand + leastPlotWidth + rightBand);
    }

    // A panel's plan under the current view: its key, titles and lines, and its value axis.
    plan(key) {
        const { shares, pooled } = this.view;
        const { layout } = this.looks;
        const ranges = {
            population: { y: () => [0, this.axes.countTop], yStep: () => this.axes.countStep },
            garden: { y: () => [0, layout.percentTop], yStep: () => this.axes.percentStep },
            field: { y: () => [0, layout.percentTop], yStep: () => this.axes.percentStep },
            angle: { y: () => [0, layout.angleTop], yStep: () => this.axes.angleStep },
        };
        return {
            key,
            title: this.Module.panelTitle(key, shares, pooled),
            yTitle: this.Module.panelAxisTitle(key, shares, pooled),
            lines: this.Module.panelLines(key, shares, pooled).map(({ name, colour }) => [name, colour]),
            stacked: shares && (key === 'garden' || key === 'field'),
            ...ranges[key],
        };
    }

    // The panels of the current view, with their titles and legends; made anew when the view
    // changes, since the series (and the fourth panel) differ.
    make() {
        for (const panel of this.panels) panel.plot.destroy();
        this.panels = [];
        this.container.replaceChildren();
        const keys = this.Module.shownPanels(this.view.shares, this.view.pooled);
        keys.forEach((key, index) => this.panels.push(this.makePanel(this.plan(key), index === keys.length - 1)));
    }

    // A panel's title, plot box and legend in the container, in the desktop figure's bands.
    makePanelBox(plan) {
        const box = document.createElement('div');
        box.className = 'chart-panel';
        box.dataset.panel = plan.key;
        const title = document.createElement('div');
        title.className = 'chart-title';
        title.textContent = plan.title;
        title.style.marginLeft = `${this.looks.layout.leftBand}px`;
        const row = document.createElement('div');
        row.className = 'chart-row';
        const plotBox = document.createElement('div');
        const legend = document.createElement('div');
        legend.className = 'chart-legend';
        legend.style.width = `${this.looks.layout.rightBand}px`;
        // The turns' legend serves the garden and the field, which share their colours: it stands
        // once, beside the middle of the two plots.
        if (plan.key !== 'field') for (const [name, colour] of plan.lines) legend.append(this.looks.legendEntry(name, colour, false));
        if (plan.key === 'garden') {
            legend.style.position = 'relative';
            legend.style.top = `${PlotHeight + 32 - 10 * plan.lines.length}px`;
        }
        let coalescenceEntry = null;
        if (plan.key === 'population') {
            coalescenceEntry = this.looks.legendEntry(this.looks.texts.coalescence, this.looks.marker, true);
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
    panelSeries(plan) {
        const { lineWidth, dotSize, stackOpacity } = this.looks.layout;
        const series = [{}];
        plan.lines.forEach(([name, colour], k) => {
            series.push({
                label: name,
                stroke: colour,
                width: lineWidth,
                spanGaps: false,
                // Shares: the bottom layer fills down to 0, the others down to the layer below (bands).
                fill: plan.stacked && k === 0 ? withAlpha(colour, stackOpacity) : undefined,
                fillTo: 0,
                points: { show: false, size: dotSize, fill: colour, stroke: colour, filter: lonePoints },
            });
        });
        const bands = [];
        if (plan.stacked)
            for (let k = 1; k < plan.lines.length; ++k)
                bands.push({ series: [k + 1, k], fill: withAlpha(plan.lines[k][1], stackOpacity) });

        return { series, bands };
    }

    // A panel's tick axis (numbered under the lowest panel only) and its value axis.
    panelAxes(plan, lowest) {
        const { colours, layout, font, axisTitleFont, splits, splitsAt, grouped, texts } = this.looks;
        const xAxis = {
            scale: 'x',
            stroke: colours.axis,
            font,
            labelFont: axisTitleFont,
            grid: { stroke: colours.grid, width: 1 },
            ticks: { show: lowest, stroke: colours.axis, width: 1, size: 5 },
            border: { show: true, stroke: colours.axis, width: 1 },
            splits: () => splits(this.xRange[0], this.xRange[1], layout.tickSteps),
            // The tick axis is numbered under the lowest panel only, as the desktop's.
            values: (u, values) => values.map((v) => (lowest ? grouped(v) : '')),
            size: lowest ? layout.bottomBand - 22 : 6,
            label: lowest ? texts.tickAxis : undefined,
            labelSize: lowest ? 22 : 0,
        };
        const yAxis = {
            scale: 'y',
            stroke: colours.axis,
            font,
            labelFont: axisTitleFont,
            label: plan.yTitle,
            labelSize: 22,
            size: layout.leftBand - 22,
            grid: { stroke: colours.grid, width: 1 },
            ticks: { show: true, stroke: colours.axis, width: 1, size: 5 },
            border: { show: true, stroke: colours.axis, width: 1 },
            splits: () => {
                const [min, max] = plan.y();
                return splitsAt(min, max, plan.yStep());
            },
            values: (u, values) => values.map((v) => grouped(v)),
        };
        return [xAxis, yAxis];
    }

    makePanel(plan, lowest) {
        const { box, title, legend, coalescenceEntry, plotBox } = this.makePanelBox(plan);
        const { series, bands } = this.panelSeries(plan);
        const panel = { plan, box, title, legend, coalescenceEntry, lowest };
        const options = {
            width: this.width() - this.looks.layout.rightBand,
            height: PlotHeight + (lowest ? this.looks.layout.bottomBand : 6) + 8,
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
        ctx.strokeStyle = this.looks.marker;
        ctx.lineWidth = Math.max(1, Math.round(devicePixelRatio));
        // The ticks of the lines drawn, beside the ranges.
        panel.box.dataset.changes = this.marks.changes.filter((tick) => line(tick, [])).join(' ');
        if (panel.plan.key === 'population') {
            const dash = this.looks.markerDash.map((d) => d * devicePixelRatio);
            const drawn = this.marks.coalescences.filter((tick) => line(tick, dash));
            panel.box.dataset.coalescences = drawn.join(' ');
            panel.coalescenceEntry.hidden = drawn.length === 0;
        }
        ctx.restore();
    }

    // Shows History (columns.js): the rows' ticks, each shown panel's lines as the module made
    // them for the view, the axes, the angle's title and the marks. Returns the milliseconds
    // spent handing the lines to uPlot and its drawing, {lines, drawn}.
    setData(history) {
        const begin = performance.now();
        this.xRange = [history.tickMin, history.tickMax];
        this.axes = history.axes;
        this.marks = { changes: history.changes, coalescences: history.coalescences };
        const lines = this.panels.map((panel) => (history.panels[panel.plan.key] || []).map(withGaps));
        const made = performance.now();
        this.panels.forEach((panel, index) => {
            if (panel.plan.key === 'angle') panel.title.textContent = history.angleTitle;
            // The count axis follows the rows: a scale that is not ranged from its data keeps
            // its range through setData unless it is set again.
            const [yMin, yMax] = panel.plan.y();
            panel.plot.batch(() => {
                panel.plot.setData([history.ticks].concat(lines[index]));
                panel.plot.setScale('y', { min: yMin, max: yMax });
            });
        });
        return { lines: made - begin, drawn: performance.now() - made };
    }

    // The panels for View ({shares, pooled}), empty until the next setData, which the view's
    // owner gives at once.
    setView(view) {
        if (view.shares === this.view.shares && view.pooled === this.view.pooled) return;
        this.view = { shares: view.shares, pooled: view.pooled };
        this.make();
    }

    resize() {
        const width = this.width() - this.looks.layout.rightBand;
        for (const panel of this.panels)
            if (panel.plot.width !== width) panel.plot.setSize({ width, height: panel.plot.height });
    }

    // The figure as one PNG-ready canvas: titles, plots and legends on white, at the screen's
    // resolution, as the page shows it.
    toCanvas() {
        const { colours, layout, font, titleFont, markerDash } = this.looks;
        const scale = devicePixelRatio || 1;
        const width = this.width();
        let height = 0;
        for (const panel of this.panels) height += layout.titleBand + panel.plot.height;
        const canvas = document.createElement('canvas');
        canvas.width = Math.round(width * scale);
        canvas.height = Math.round(height * scale);
        const ctx = canvas.getContext('2d');
        ctx.scale(scale, scale);
        ctx.fillStyle = colours.background;
        ctx.fillRect(0, 0, width, height);
        let top = 0;
        for (const panel of this.panels) {
            ctx.fillStyle = colours.axis;
            ctx.font = titleFont;
            ctx.textBaseline = 'alphabetic';
            ctx.fillText(panel.title.textContent, layout.leftBand, top + layout.titleBand - 8);
            top += layout.titleBand;
            ctx.drawImage(panel.plot.ctx.canvas, 0, top, panel.plot.width, panel.plot.height);
            let y = top + 18;
            ctx.font = font;
            ctx.textBaseline = 'middle';
            for (const entry of panel.legend.children) {
                if (entry.hidden) continue;
                const sample = entry.querySelector('.chart-sample');
                ctx.strokeStyle = sample.dataset.colour;
                ctx.lineWidth = 2 * layout.lineWidth;
                ctx.setLineDash(entry.classList.contains('chart-coalescence') ? markerDash : []);
                const x = width - layout.rightBand + layout.legendInset;
                ctx.beginPath();
                ctx.moveTo(x, y);
                ctx.lineTo(x + layout.legendSample, y);
                ctx.stroke();
                ctx.setLineDash([]);
                const lines = entry.querySelector('.chart-name').textContent.split('\n');
                lines.forEach((text, i) => ctx.fillText(text, x + layout.legendSample + 6, y + 14 * i));
                y += layout.legendRow * lines.length;
            }
            top += panel.plot.height;
        }
        return canvas;
    }
}
