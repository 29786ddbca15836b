// The history's rows as the page's chart reads them: the module's PageHistory (the rows up to
// the tick the run stands at as columns of numbers, NaN where a region holds no beast, the
// changes, the new common ancestors, the ancestor now) copied in one piece into an array of the
// page's own, since the module's views hold only until its next call. No text on the way.
//
// createColumns(Module) returns {update(run): the change counter, which goes up only when
// anything shown changed; read(): the columns by name, {tick, population, inGarden,
// gardenTurns, fieldTurns, gardenHabits, fieldHabits (six each), gardenAngle, fieldAngle:
// Float64Arrays, changes, coalescences: arrays of ticks, mrcaTick: NaN for none}}. What read
// gives lasts until the next read, which reuses its memory.

export function createColumns(Module) {
    const columns = new Module.PageHistory();
    const layout = Module.pageHistoryLayout();
    let own = new Float64Array(0);

    return {
        update: (run) => columns.update(run),
        read() {
            const { rows, values, changes, coalescences, mrcaTick } = columns.columns();
            if (own.length < values.length) own = new Float64Array(values.length);
            own.set(values);
            const column = (index) => own.subarray(index * rows, (index + 1) * rows);
            const six = (first) => Array.from({ length: 6 }, (_, k) => column(first + k));
            return {
                tick: column(layout.tick),
                population: column(layout.population),
                inGarden: column(layout.inGarden),
                gardenTurns: six(layout.gardenTurns),
                fieldTurns: six(layout.fieldTurns),
                gardenHabits: six(layout.gardenHabits),
                fieldHabits: six(layout.fieldHabits),
                gardenAngle: column(layout.gardenAngle),
                fieldAngle: column(layout.fieldAngle),
                changes: Array.from(changes),
                coalescences: Array.from(coalescences),
                mrcaTick,
            };
        },
    };
}
