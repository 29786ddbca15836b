// What the history's two charts share (chart.js, descent.js): the figure's looks as the module
// gives them (figure/: the colours, the layout's bands and strokes, the fonts, the texts, the
// axes' steps and the grouped numbers), in the forms a canvas and uPlot take, and the legend's
// entries drawn with them. Nothing here is computed that the module computes.
//
// figureLooks(Module) returns the looks, read once.

// "#RRGGBB" at Alpha (0..1) as a canvas takes it.
export function withAlpha(hex, alpha) {
    const n = parseInt(hex.slice(1), 16);
    return `rgba(${n >> 16}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

export function figureLooks(Module) {
    const colours = Module.figureColours();
    const layout = Module.figureLayout();
    const texts = Module.figureTexts();
    const font = (pixels) => `${pixels}px "${layout.fontFamily}", Arial, Helvetica, sans-serif`;
    return {
        colours,
        layout,
        texts,
        // A change of the conditions: thin, darker than the grid, half transparent over the lines.
        marker: withAlpha(colours.marker, colours.markerAlpha / 255),
        markerDash: [layout.markerDash, layout.markerGap],
        font: font(layout.labelPixels),
        axisTitleFont: font(layout.axisTitlePixels),
        titleFont: `bold ${font(layout.titlePixels)}`,
        // The labelled values from Min to Max in at most MaxSteps steps of 1, 2 or 5 times a
        // power of ten, and those at Step.
        splits: (min, max, maxSteps) => Array.from(Module.axisValues(min, max, Module.tickStep(max - min, maxSteps))),
        splitsAt: (min, max, step) => Array.from(Module.axisValues(min, max, step)),
        // A count's digits grouped in threes, as the desktop shows them.
        grouped: (value) => Module.groupedNumber(value),
        // A legend's line: a sample of the line in Colour (dashed or solid) and its Name.
        legendEntry(name, colour, dashed) {
            const entry = document.createElement('div');
            entry.className = 'chart-entry';
            const sample = document.createElement('span');
            sample.className = 'chart-sample';
            sample.dataset.colour = colour;
            // Bolder than the lines, to show the colour.
            sample.style.borderTop = `${2 * layout.lineWidth}px ${dashed ? 'dashed' : 'solid'} ${colour}`;
            const label = document.createElement('span');
            label.className = 'chart-name';
            label.textContent = name;
            entry.append(sample, label);
            return entry;
        },
    };
}
