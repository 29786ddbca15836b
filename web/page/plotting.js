// What the history's two charts share (chart.js, descent.js): the looks of the desktop's
// figure (charts/ChartPanel.h) and the steps of their axes.

// Okabe-Ito, as overlay/OverlayColours.h: the turns of 60 to 360 degrees in this order, so that
// the chart and the field's habit colours agree. Yellow is left out (too faint on white).
export const TurnColours = ['#E69F00', '#56B4E9', '#009E73', '#D55E00', '#0072B2', '#CC79A7'];
export const Black = '#000000';
export const BluishGreen = TurnColours[2];
export const Blue = TurnColours[4];
export const GridGrey = '#DDDDDD';
// A change of the conditions: thin, darker than the grid, half transparent over the lines.
export const MarkerColour = 'rgba(0, 0, 0, 0.5)';
export const CoalescenceDash = [4, 3];
export const LineWidth = 1.5;

export const Font = '12px "Liberation Sans", Arial, Helvetica, sans-serif';
export const AxisTitleFont = '13px "Liberation Sans", Arial, Helvetica, sans-serif';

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

// The values at Step from the first multiple of Step at or after Min up to Max.
export function splitsOf(min, max, step) {
    const splits = [];
    const first = Math.ceil(min / step) * step;
    for (let k = 0, v = first; v <= max && k <= 100; v = first + ++k * step) splits.push(v);
    return splits;
}

export function withAlpha(hex, alpha) {
    const n = parseInt(hex.slice(1), 16);
    return `rgba(${n >> 16}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

// A legend's line: a sample of the line in Colour (dashed or solid) and its Name.
export function legendEntry(name, colour, dashed) {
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
