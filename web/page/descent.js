// The line of descent beside the history's chart (window/DescentPanel.*, charts/DescentChart.cpp):
// the beast clicked, its ancestor, the chart of its ancestors' chances at birth, and for the
// ancestor under the mouse when and where it was born and how many of the living descend from
// it; or, for a world without lineage, the note that says so.
//
// new TDescentView(box, looks) fills Box (Looks: plotting.js's) and returns the view: showLine(line, now), showNote(), hide(),
// showsNote() and shownTick (the tick of the line shown, null for none or the note).

import uPlot from 'uplot';
import { element, groupedNumber } from './dom.js';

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
export class TDescentView {
    constructor(box, looks) {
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
        this.chart = new TDescentChart(chartBox, looks, (step) => this.showStep(step));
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

// The small chart of a beast's line of descent (charts/DescentChart.cpp): the six turn chances
// of each ancestor at its birth, over the ticks of the births, as steps in the turn colours (a
// chance holds from one birth to the next, the beast's own up to the tick shown); above them a
// strip of the region each was born in (green the garden, grey the open field), whose changes
// of colour mark where the line moved between the two; and a line at the ancestor under the
// mouse. OnMark(step) hears of that ancestor, and of the beast's own when the mouse leaves.

// Born on the open field: a grey between the grid's and the axes' (born in the garden: the
// garden's colour in the population panel).
const FieldBorn = '#AAAAAA';
const StripTop = 6; // CSS pixels from the chart's top
const StripHeight = 10;
const DescentTop = 22; // the strip's room above the plot

class TDescentChart {
    constructor(container, looks, onMark) {
        const { colours, layout, font, axisTitleFont, splits, splitsAt, grouped } = looks;
        this.looks = looks;
        this.container = container;
        this.onMark = onMark;
        this.steps = [];
        this.marked = null; // the step under the mouse, null for the beast's own
        const plotBox = document.createElement('div');
        const legend = document.createElement('div');
        legend.className = 'chart-legend descent-legend';
        colours.turns.forEach((colour, k) => legend.append(looks.legendEntry(String(60 * (k + 1)), colour, false)));
        const unit = document.createElement('div');
        unit.className = 'chart-entry';
        unit.textContent = 'Grad';
        legend.append(unit);
        const regions = document.createElement('div');
        regions.className = 'descent-regions';
        for (const [name, colour] of [
            ['im Garten geboren', colours.gardenLine],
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
        colours.turns.forEach((colour, k) =>
            series.push({ label: `${60 * (k + 1)} Grad`, stroke: colour, width: layout.lineWidth, paths: stepped, points: { show: false } }),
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
                        stroke: colours.axis,
                        font,
                        labelFont: axisTitleFont,
                        label: 'Takt der Geburt',
                        labelSize: 20,
                        size: 26,
                        grid: { stroke: colours.grid, width: 1 },
                        border: { show: true, stroke: colours.axis, width: 1 },
                        splits: () => splits(this.range[0], this.range[1], 3),
                        values: (u, values) => values.map((v) => grouped(v)),
                    },
                    {
                        stroke: colours.axis,
                        font,
                        size: 34,
                        grid: { stroke: colours.grid, width: 1 },
                        border: { show: true, stroke: colours.axis, width: 1 },
                        splits: () => splitsAt(0, layout.percentTop, layout.percentStep),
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
            ctx.fillStyle = step.garden ? this.looks.colours.gardenLine : FieldBorn;
            // On whole device pixels, so that neighbours meet without a seam.
            ctx.fillRect(Math.floor(from), StripTop * scale, Math.max(Math.ceil(to) - Math.floor(from), 1), StripHeight * scale);
        });
        if (this.marked !== null) {
            const x = Math.round(xOf(Number(this.steps[this.marked].origin))) + 0.5;
            ctx.strokeStyle = this.looks.marker;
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
        const columns = this.looks.colours.turns.map((colour, k) => {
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
