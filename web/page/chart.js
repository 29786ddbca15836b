// The history's figure in the page: three panels over one tick axis, drawn with uPlot as the
// desktop's chart draws them (charts/EvolutionChart.cpp, charts/ChartPanel.cpp). Top, the
// population (all beasts and those in the garden); middle, the turns of the garden's beasts;
// bottom, those of the open field's. The turn panels show the mean chances or the habit
// shares stacked to 100 %, of the six turns or of the four left when mirror turns are pooled,
// with a fourth panel then, the mean turning angle. Thin lines mark the changes of the
// conditions in every panel, dashed ones the new common ancestors in the population panel.
//
// The rows are the history's as run.historyJson() gives them: the CSV's columns by name, an
// empty column (a region without beasts) as null, which is a gap in its line.

import uPlot from 'uplot';
import 'uplot/dist/uPlot.min.css';

// Okabe-Ito, as overlay/OverlayColours.h: the turns of 60 to 360 degrees in this order, so that
// the chart and the field's habit colours agree. Yellow is left out (too faint on white).
export const TurnColours = ['#E69F00', '#56B4E9', '#009E73', '#D55E00', '#0072B2', '#CC79A7'];
export const Black = '#000000';
export const BluishGreen = TurnColours[2];
export const Blue = TurnColours[4];
const GridGrey = '#DDDDDD';
// A change of the conditions: thin, darker than the grid, half transparent over the lines.
const MarkerColour = 'rgba(0, 0, 0, 0.5)';
const CoalescenceDash = [4, 3];
// A layer of stacked habit shares, in its line's colour: 0.5 opaque, as the desktop's.
const StackOpacity = 0.5;

// The layout in CSS pixels, the desktop figure's (ChartPanel.h).
const LeftBand = 78; // y labels and the rotated y title
const RightBand = 118; // the legends' column
const BottomBand = 50; // the bottom plot's tick labels and the "Takt" title
const PlotHeight = 150;
const LeastPlotWidth = 80;
const LineWidth = 1.5;
const DotSize = 4;

const Font = '12px "Liberation Sans", Arial, Helvetica, sans-serif';
const AxisTitleFont = '13px "Liberation Sans", Arial, Helvetica, sans-serif';

// At most this many steps along x, so that labels such as "1 000 000" keep apart; the counts'.
const TickSteps = 8;
const CountSteps = 5;

// The desktop's ChartScale: the smallest step of 1, 2 or 5 times a power of ten, at least 1,
// that cuts Span into at most MaxSteps steps.
export function tickStep(span, maxSteps) {
    const least = span / maxSteps;
    if (!(least > 1)) return 1;
    let decade = Math.pow(10, Math.floor(Math.log10(least)) - 1);
    for (;;) {
        for (const factor of [1, 2, 5]) if (factor * decade >= least) return factor * decade;
        decade *= 10;
    }
}

// Digits grouped in threes by a narrow no-break space (U+202F), as the desktop shows counts:
// "300 000". Takes a number or a decimal string (exact ticks past 2^53).
export function groupedNumber(value) {
    const digits = typeof value === 'string' ? value : String(Math.round(value));
    let text = '';
    for (let i = 0; i < digits.length; ++i) {
        if (i > 0 && (digits.length - i) % 3 === 0) text += '\u202F';
        text += digits[i];
    }
    return text;
}

function withAlpha(hex, alpha) {
    const n = parseInt(hex.slice(1), 16);
    return `rgba(${n >> 16}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

function value(row, column) {
    const v = row[column];
    return v === undefined || v === null || v === '' ? null : Number(v);
}

// The pooled turns, in the desktop's order: 60 + 300, 120 + 240, 180, 360 degrees.
function poolMirrors(turns) {
    return [turns[0] + turns[4], turns[1] + turns[3], turns[2], turns[5]];
}

// A turn panel's values of Row: six (or four pooled), none where the region holds no beast or,
// for shares, where the row knows no habits.
export function turnValues(row, region, view) {
    const kind = view.shares ? 'habit' : 'turn';
    const turns = [];
    for (let k = 1; k <= 6; ++k) {
        const v = value(row, `${region}_${kind}${k}`);
        if (v === null) return null;
        turns.push(v);
    }
    return view.pooled ? poolMirrors(turns) : turns;
}

// Shares stacked for drawing: the running sum from the bottom, brought to 100 at the top.
export function stackedShares(shares) {
    const sum = shares.reduce((a, b) => a + b, 0);
    if (!(sum > 0)) return null;
    let below = 0;
    const tops = shares.map((s) => (below += s) * (100 / sum));
    tops[tops.length - 1] = 100; // the running sum's rounding must not leave the top short
    return tops;
}

export function turnLines(view) {
    if (view.pooled)
        return [
            ['leichte Kurve', TurnColours[0]],
            ['scharfe Kurve', TurnColours[1]],
            ['Umkehr', TurnColours[2]],
            ['geradeaus', TurnColours[5]],
        ];
    return TurnColours.map((colour, k) => [`${60 * (k + 1)} Grad`, colour]);
}

export function turnTitle(region, view) {
    const garden = region === 'garden';
    if (view.shares) {
        const title = garden ? 'Gewohnheiten im Garten' : 'Gewohnheiten auf dem offenen Feld';
        return garden ? `${title} (wahrscheinlichste Drehung je Tier)` : title;
    }
    return garden ? 'Drehungen im Garten' : 'Drehungen auf dem offenen Feld';
}

export function turnAxisTitle(view) {
    return view.shares ? 'Tiere in %' : 'Chance in %';
}

export function angleTitle(last) {
    const title = 'Mittlerer Drehwinkel';
    if (!last) return title;
    const degrees = (region) => {
        const angle = value(last, `${region}_angle`);
        return angle === null ? '–' : `${Math.round(angle)} Grad`;
    };
    return `${title}, zuletzt: im Garten ${degrees('garden')}, auf dem offenen Feld ${degrees('field')}`;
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

// The values at Step from the first multiple of Step at or after Min up to Max.
function splitsOf(min, max, step) {
    const splits = [];
    const first = Math.ceil(min / step) * step;
    for (let k = 0, v = first; v <= max && k <= 100; v = first + ++k * step) splits.push(v);
    return splits;
}

// The figure: makes its panels in Container and draws what setData gives it.
export class TEvolutionChart {
    constructor(container) {
        this.container = container;
        this.view = { shares: false, pooled: false };
        this.rows = [];
        this.changes = [];
        this.coalescences = [];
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
                title: angleTitle(null),
                yTitle: 'Grad',
                lines: [
                    ['im Garten', BluishGreen],
                    ['offenes Feld', Blue],
                ],
                y: () => [0, 180],
                yStep: () => 30,
            });
        plans.forEach((plan, index) => this.panels.push(this.makePanel(plan, index === plans.length - 1)));
        this.fill();
    }

    makePanel(plan, lowest) {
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
            axes: [xAxis, yAxis],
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
        panel.box.dataset.changes = this.changes.filter((tick) => line(tick, [])).join(' ');
        if (panel.plan.key === 'population') {
            const dash = CoalescenceDash.map((d) => d * devicePixelRatio);
            const drawn = this.coalescences.filter((tick) => line(tick, dash));
            panel.box.dataset.coalescences = drawn.join(' ');
            panel.coalescenceEntry.hidden = drawn.length === 0;
        }
        ctx.restore();
    }

    // Shows Rows (tick order), with lines at Changes and dashed ones at Coalescences (ticks).
    setData(rows, changes, coalescences) {
        this.rows = rows;
        this.changes = changes || [];
        this.coalescences = coalescences || [];
        this.fill();
    }

    setView(view) {
        if (view.shares === this.view.shares && view.pooled === this.view.pooled) return;
        this.view = { shares: view.shares, pooled: view.pooled };
        this.make();
    }

    fill() {
        const rows = this.rows;
        const xs = rows.map((row) => Number(row.tick));
        let first = xs.length > 0 ? xs[0] : 0;
        let last = xs.length > 0 ? xs[xs.length - 1] : 0;
        // A single row, or none: a short axis rather than an empty one.
        if (last <= first) last = first + 10;
        this.xRange = [first, last];
        let most = 0;
        for (const row of rows) most = Math.max(most, value(row, 'population') || 0);
        const countStep = tickStep(Math.max(most, 10), CountSteps);
        this.countTop = Math.ceil(Math.max(most, 1) / countStep) * countStep;

        for (const panel of this.panels) {
            const key = panel.plan.key;
            const columns = panel.plan.lines.map(() => new Array(rows.length).fill(null));
            rows.forEach((row, i) => {
                let values;
                if (key === 'population') values = [value(row, 'population'), value(row, 'in_garden')];
                else if (key === 'angle') values = [value(row, 'garden_angle'), value(row, 'field_angle')];
                else {
                    values = turnValues(row, key, this.view);
                    if (values && this.view.shares) values = stackedShares(values);
                }
                if (values) values.forEach((v, k) => (columns[k][i] = v));
            });
            if (key === 'angle') panel.title.textContent = angleTitle(rows.length > 0 ? rows[rows.length - 1] : null);
            // The count axis follows the rows: a scale that is not ranged from its data keeps
            // its range through setData unless it is set again.
            const [yMin, yMax] = panel.plan.y();
            panel.plot.batch(() => {
                panel.plot.setData([xs].concat(columns));
                panel.plot.setScale('y', { min: yMin, max: yMax });
            });
        }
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

function legendEntry(name, colour, dashed) {
    const entry = document.createElement('div');
    entry.className = 'chart-entry';
    const sample = document.createElement('span');
    sample.className = 'chart-sample';
    sample.dataset.colour = colour;
    // Bolder than the lines, to show the colour.
    sample.style.borderTop = `${2 * LineWidth}px ${dashed ? 'dashed' : 'solid'} ${colour}`;
    const label = document.createElement('span');
    label.className = 'chart-name';
    label.textContent = name;
    entry.append(sample, label);
    return entry;
}

// The small chart of a beast's line of descent (charts/DescentChart.cpp): the six turn chances
// of each ancestor at its birth, over the ticks of the births, as steps in the turn colours (a
// chance holds from one birth to the next, the beast's own up to the tick shown); above them a
// strip of the region each was born in (green the garden, grey the open field), whose changes
// of colour mark where the line moved between the two; and a line at the ancestor under the
// mouse. OnMark(step) hears of that ancestor, and of the beast's own when the mouse leaves.

// Born in the garden: the garden's colour in the population panel; on the open field a grey
// between the grid's and the axes'.
const GardenBorn = BluishGreen;
const FieldBorn = '#AAAAAA';
const StripTop = 6; // CSS pixels from the chart's top
const StripHeight = 10;
const DescentTop = 22; // the strip's room above the plot

export class TDescentChart {
    constructor(container, onMark) {
        this.container = container;
        this.onMark = onMark;
        this.steps = [];
        this.marked = null; // the step under the mouse, null for the beast's own
        const plotBox = document.createElement('div');
        const legend = document.createElement('div');
        legend.className = 'chart-legend descent-legend';
        TurnColours.forEach((colour, k) => legend.append(legendEntry(String(60 * (k + 1)), colour, false)));
        const unit = document.createElement('div');
        unit.className = 'chart-entry';
        unit.textContent = 'Grad';
        legend.append(unit);
        const regions = document.createElement('div');
        regions.className = 'descent-regions';
        for (const [name, colour] of [
            ['im Garten geboren', GardenBorn],
            ['auf dem Feld', FieldBorn],
        ]) {
            const swatch = document.createElement('span');
            swatch.className = 'history-swatch';
            swatch.style.backgroundColor = colour;
            const entry = document.createElement('span');
            entry.className = 'history-legend-entry';
            entry.append(swatch, name);
            regions.append(entry);
        }
        const row = document.createElement('div');
        row.className = 'chart-row';
        row.append(plotBox, legend);
        container.replaceChildren(row, regions);
        const stepped = uPlot.paths.stepped({ align: 1 });
        const series = [{}];
        TurnColours.forEach((colour, k) =>
            series.push({ label: `${60 * (k + 1)} Grad`, stroke: colour, width: LineWidth, paths: stepped, points: { show: false } }),
        );
        this.range = [0, 10];
        this.plot = new uPlot(
            {
                width: 232,
                height: 190 + DescentTop,
                legend: { show: false },
                padding: [DescentTop, 18, 0, 0],
                // No line at the mouse: the ancestor's birth under it is marked instead.
                cursor: { x: false, y: false, points: { show: false }, drag: { x: false, y: false, setScale: false } },
                select: { show: false },
                scales: { x: { time: false, auto: false, range: () => this.range }, y: { auto: false, range: [0, 100] } },
                axes: [
                    {
                        stroke: Black,
                        font: Font,
                        labelFont: AxisTitleFont,
                        label: 'Takt der Geburt',
                        labelSize: 20,
                        size: 26,
                        grid: { stroke: GridGrey, width: 1 },
                        border: { show: true, stroke: Black, width: 1 },
                        splits: () => splitsOf(this.range[0], this.range[1], tickStep(this.range[1] - this.range[0], 3)),
                        values: (u, splits) => splits.map((v) => groupedNumber(v)),
                    },
                    {
                        stroke: Black,
                        font: Font,
                        size: 34,
                        grid: { stroke: GridGrey, width: 1 },
                        border: { show: true, stroke: Black, width: 1 },
                        splits: () => [0, 20, 40, 60, 80, 100],
                    },
                ],
                series,
                hooks: {
                    setCursor: [(u) => this.markAt(u)],
                    draw: [(u) => this.drawMarks(u)],
                },
            },
            [[], [], [], [], [], [], []],
            plotBox,
        );
    }

    // The step whose chances hold under the mouse: the last birth at or before the tick there.
    markAt(u) {
        if (this.steps.length === 0) return;
        let step = null;
        const left = u.cursor.left;
        if (left !== undefined && left !== null && left >= 0) {
            const tick = u.posToVal(left, 'x');
            step = 0;
            while (step + 1 < this.steps.length && Number(this.steps[step + 1].origin) <= tick) ++step;
        }
        if (step === this.marked) return;
        this.marked = step;
        u.redraw(false);
        this.onMark(step === null ? this.steps.length - 1 : step);
    }

    drawMarks(u) {
        if (this.steps.length === 0) return;
        const ctx = u.ctx;
        const { left, top, width, height } = u.bbox;
        const scale = devicePixelRatio || 1;
        const xOf = (tick) => Math.min(Math.max(u.valToPos(tick, 'x', true), left), left + width);
        ctx.save();
        this.steps.forEach((step, i) => {
            const from = xOf(Number(step.origin));
            const to = xOf(i + 1 < this.steps.length ? Number(this.steps[i + 1].origin) : this.range[1]);
            ctx.fillStyle = step.garden ? GardenBorn : FieldBorn;
            // On whole device pixels, so that neighbours meet without a seam.
            ctx.fillRect(Math.floor(from), StripTop * scale, Math.max(Math.ceil(to) - Math.floor(from), 1), StripHeight * scale);
        });
        if (this.marked !== null) {
            const x = Math.round(xOf(Number(this.steps[this.marked].origin))) + 0.5;
            ctx.strokeStyle = MarkerColour;
            ctx.lineWidth = Math.max(1, Math.round(scale));
            ctx.beginPath();
            ctx.moveTo(x, top);
            ctx.lineTo(x, top + height);
            ctx.stroke();
        }
        ctx.restore();
    }

    // Shows Steps (the seeded beast first) up to tick Now.
    setSteps(steps, now) {
        this.steps = steps;
        this.marked = null;
        const xs = steps.map((step) => Number(step.origin));
        xs.push(Math.max(now, xs.length > 0 ? xs[xs.length - 1] : 0));
        const columns = TurnColours.map((colour, k) => {
            const ys = steps.map((step) => step.chances[k]);
            ys.push(ys.length > 0 ? ys[ys.length - 1] : null);
            return ys;
        });
        this.range = [xs[0], xs[xs.length - 1] > xs[0] ? xs[xs.length - 1] : xs[0] + 10];
        this.plot.batch(() => {
            this.plot.setData([xs].concat(columns));
            this.plot.setScale('x', { min: this.range[0], max: this.range[1] });
        });
    }
}
