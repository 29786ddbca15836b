// The history as the page's chart shows it: the module's PageHistory (the rows up to the tick
// the run stands at, each shown panel's lines as the figure's arithmetic makes them for the
// turns' view, NaN for a gap; the axes' range and steps; the angle panel's title; the changes,
// the new common ancestors and the ancestor now) copied in one piece into an array of the
// page's own, since the module's views hold only until its next call. No text on the way, and
// nothing computed here.
//
// createColumns(Module) returns {update(run, view, plotHeight): the change counter, which goes
// up only when anything shown changed; read(): {ticks: Float64Array, panels: {key: [a
// Float64Array a line]}, tickMin, tickMax, axes: {countStep, countTop, percentStep,
// angleStep}, angleTitle, changes, coalescences: arrays of ticks, mrcaTick: NaN for none}}.
// What read gives lasts until the next read, which reuses its memory.

export function createColumns(Module) {
    const history = new Module.PageHistory();
    let own = new Float64Array(0);

    return {
        update: (run, view, plotHeight) => history.update(run, view.shares, view.pooled, plotHeight),
        read() {
            const { rows, values, panels, lineCounts, changes, coalescences, ...rest } = history.columns();
            if (own.length < values.length) own = new Float64Array(values.length);
            own.set(values);
            const column = (index) => own.subarray(index * rows, (index + 1) * rows);
            let next = 1; // the ticks first
            const lines = {};
            panels.forEach((key, p) => {
                lines[key] = Array.from({ length: lineCounts[p] }, () => column(next++));
            });
            return {
                ...rest,
                ticks: column(0),
                panels: lines,
                changes: Array.from(changes),
                coalescences: Array.from(coalescences),
            };
        },
    };
}
