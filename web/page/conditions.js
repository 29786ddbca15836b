// The dialog "Bedingungen" in the page, as the desktop's (window/ConditionsDialog.*): every
// condition of the run, grouped, each with its unit, its range and what it does, and the
// presets a teacher picks in one click. It only shows the run: what the user chooses it puts in
// force through run.setConditions (a preset through run.applyPreset), after the current tick, and tells the page
// (app.conditionsChosen) so that the field and the history follow.
//
// A preset applies at once and changes only the values it names (the run's rule, as the
// desktop's); what was typed in the other fields stays typed. Single values apply together
// with "Übernehmen" (or the Enter key): typing one number should record one change, not one
// per keystroke, and the garden's radius and centre, which limit each other, change as one. A
// value outside a condition's range is refused as the desktop's number fields refuse it: the
// field goes back to the last value it held, and a line under it says which values it takes. The garden's centre takes what its
// radius leaves inside the field (the run's gardenCentreRange, through app): its range follows
// the radius as it is typed, and a centre outside the new range moves to its nearer end, as on
// the desktop.
//
// createConditions(dialog, run, app) returns {refresh, show, hide}.

import { groupedNumber } from './chart.js';
import { element } from './dom.js';
import './history.css';

const Note =
    'Eine Änderung gilt nach dem laufenden Takt, vom nächsten an; die Bedingungen der neuen Welt ' +
    '(Schauer, Starttiere, Startenergie) gelten erst beim nächsten „Neu“. Eine Voreinstellung gilt ' +
    'sofort, geänderte Werte mit „Übernehmen“ oder der Eingabetaste.';

// "0 bis 1 000", as the desktop's range beside a field.
export function rangeText(min, max) {
    return `${groupedNumber(min)} bis ${groupedNumber(max)}`;
}

// The whole number Text holds, or null: digits only, as a number field takes them.
function wholeNumber(text) {
    const trimmed = String(text).trim();
    return /^[0-9]+$/.test(trimmed) ? Number(trimmed) : null;
}

// The radius and the two fields of the garden's centre whose range it sets (the runner's names).
const RadiusName = 'garden-radius';
const CentreNames = { 'garden-x': ['xMin', 'xMax'], 'garden-y': ['yMin', 'yMax'] };

export function createConditions(dialog, run, app) {
    let fields = [];
    let presets = [];
    // name -> {field, input, range, refusal, valid, min, max, bound}: min and max the range in
    // force, the table's or, for the centre, the one the radius leaves; bound names that radius.
    let rows = new Map();
    let centreRadius = null; // the radius that the centre's ranges were last set for
    const message = element('p', { class: 'conditions-message', role: 'alert', hidden: true });
    // The dialog checks the ranges itself, with the refusal under the field, rather than the
    // browser's bubble, which would stop the Enter key and "Übernehmen" without a word.
    const form = element('form', { method: 'dialog', class: 'conditions-form', noValidate: true });

    function read() {
        const parsed = JSON.parse(run.conditionsJson());
        fields = parsed.fields || [];
        presets = parsed.presets || [];
    }

    function report(text) {
        message.textContent = text || '';
        message.hidden = !text;
    }

    // A field's value as typed when it is one the condition takes, else null with the refusal
    // shown under it and the field back at its last value. Checked when the values are
    // applied, not when a field is left: a line appearing under a field as the mouse goes
    // down on "Übernehmen" would move the button from under it.
    function commit(row) {
        const value = wholeNumber(row.input.value);
        if (value !== null && value >= row.min && value <= row.max) {
            row.valid = value;
            row.input.value = String(value);
            row.refusal.hidden = true;
            return value;
        }
        row.refusal.textContent =
            `„${row.input.value}“ nicht übernommen: ${row.field.label} nimmt ganze Zahlen ` +
            `von ${rangeText(row.min, row.max)}${row.bound}.`;
        row.refusal.hidden = false;
        row.input.value = String(row.valid);
        return null;
    }

    // The radius the centre's fields answer to: the one typed while it is one the radius takes,
    // else the last it held, which the field goes back to when applied.
    function shownRadius() {
        const row = rows.get(RadiusName);
        const typed = wholeNumber(row.input.value);
        return typed !== null && typed >= row.min && typed <= row.max ? typed : row.valid;
    }

    // TConditionsDialog::LimitCentre: the centre's ranges for the radius shown, and a centre
    // outside its new range, held or typed, at the nearer end. Only when the radius changes: a
    // centre typed outside the range of an unchanged radius is refused when applied.
    function limitCentre() {
        const radius = shownRadius();
        if (radius === centreRadius) return;
        centreRadius = radius;
        const range = app.gardenCentreRange(radius);
        for (const [name, [minKey, maxKey]] of Object.entries(CentreNames)) {
            const row = rows.get(name);
            row.min = range[minKey];
            row.max = range[maxKey];
            row.bound = ` bei Radius ${radius}`;
            row.input.min = String(row.min);
            row.input.max = String(row.max);
            // The ends together, and the radius on a line of its own where the column is narrow.
            row.range.replaceChildren(
                element('span', {}, rangeText(row.min, row.max)),
                ' ',
                element('span', {}, row.bound.trim()),
            );
            const clamp = (value) => Math.min(Math.max(value, row.min), row.max);
            row.valid = clamp(row.valid);
            const typed = wholeNumber(row.input.value);
            if (typed !== null && clamp(typed) !== typed) row.input.value = String(clamp(typed));
        }
    }

    function setFields(values) {
        for (const row of rows.values()) {
            const value = values[row.field.name];
            if (value === undefined) continue;
            row.valid = value;
            row.input.value = String(value);
            row.refusal.hidden = true;
        }
        // The values come from the run or a preset: the centre lies in the range of their radius.
        limitCentre();
    }

    // Puts the conditions in force into the fields, dropping what was not applied.
    function showConditions() {
        read();
        const values = {};
        for (const field of fields) values[field.name] = field.value;
        setFields(values);
    }

    // Puts Values (every condition by name) in force after the current tick.
    function choose(values) {
        const text = fields.map((field) => `${field.name}=${values[field.name]}`).join('&');
        const refusal = run.setConditions(text);
        if (refusal) {
            report(`Die Bedingungen wurden nicht übernommen: ${refusal}`); // the run names what it refused
            return false;
        }
        report('');
        app.conditionsChosen();
        showConditions();
        return true;
    }

    // TConditionsDialog::PresetClick: the run's rule (WithPreset) puts the values the preset
    // names in force, the others as they are; the fields show the preset's values, and what
    // was typed in the others stays typed, to be applied or dropped.
    function applyPreset(index, preset) {
        if (!run.applyPreset(index)) return;
        report('');
        app.conditionsChosen();
        read();
        for (const [name, value] of Object.entries(preset.values)) {
            const row = rows.get(name);
            row.valid = value;
            row.input.value = String(value);
            row.refusal.hidden = true;
        }
        // A named radius moves a centre it leaves no room for, as the run's rule did.
        limitCentre();
    }

    function apply() {
        // A number typed but not yet entered counts, as it would after the Enter key.
        // The centre's ranges are already those of the radius that its field keeps (shownRadius).
        const values = {};
        let refused = false;
        for (const row of rows.values()) {
            const value = commit(row);
            if (value === null) refused = true;
            values[row.field.name] = value;
        }
        if (refused) {
            report('Die Bedingungen wurden nicht übernommen: ein Wert liegt außerhalb seines Bereichs.');
            return;
        }
        choose(values);
    }

    function build() {
        read();
        rows = new Map();
        centreRadius = null;
        const presetBox = element('fieldset', { class: 'conditions-preset-box' }, element('legend', {}, 'Voreinstellungen'));
        const grid = element('div', { class: 'conditions-presets' });
        presets.forEach((preset, index) => {
            // The tooltip the window's button has: what the preset changes, and that it
            // leaves the rest alone.
            const button = element('button', { type: 'button', title: preset.toolTip, class: 'conditions-preset-button' }, preset.name);
            button.addEventListener('click', () => applyPreset(index, preset));
            // Shown, not only as a tooltip: a tablet has no mouse to hover with.
            grid.append(
                element('div', { class: 'conditions-preset' }, button, element('span', { class: 'conditions-preset-meaning' }, preset.meaning)),
            );
        });
        presetBox.append(grid);

        // The groups in the order of the fields, the first half of them in the left column.
        const groups = [];
        for (const field of fields) {
            const group = field.group || 'Bedingungen';
            if (groups.length === 0 || groups[groups.length - 1].name !== group) {
                const box = element('fieldset', { class: 'conditions-group' }, element('legend', {}, group));
                groups.push({ name: group, box });
            }
            const box = groups[groups.length - 1].box;
            const id = `condition-${field.name}`;
            const input = element('input', {
                type: 'number',
                id,
                name: field.name,
                min: String(field.min),
                max: String(field.max),
                step: '1',
                inputMode: 'numeric',
                title: field.meaning || '',
            });
            const refusal = element('span', { class: 'conditions-refusal', role: 'status', hidden: true });
            const range = element('span', { class: 'conditions-range' }, element('span', {}, rangeText(field.min, field.max)));
            const row = { field, input, range, refusal, valid: field.value, min: field.min, max: field.max, bound: '' };
            rows.set(field.name, row);
            if (field.name === RadiusName) input.addEventListener('input', limitCentre);
            const line = element(
                'div',
                { class: 'conditions-row', dataset: { name: field.name } },
                element('label', { htmlFor: id }, field.label),
                element('span', {}, input, ` ${field.unit}`),
                range,
            );
            if (field.meaning) line.append(element('span', { class: 'conditions-meaning' }, field.meaning));
            line.append(refusal);
            box.append(line);
        }
        const left = element('div', { class: 'conditions-column' });
        const right = element('div', { class: 'conditions-column' });
        const half = Math.ceil(groups.length / 2);
        groups.forEach((group, i) => (i < half ? left : right).append(group.box));

        const button = (type, title, text) => element('button', { type, title }, text);
        const resetButton = button('button', 'Die Felder zeigen wieder die Bedingungen, die gelten', 'Verwerfen');
        const applyButton = button('submit', 'Die geänderten Werte gelten vom nächsten Takt an (Eingabetaste)', 'Übernehmen');
        const closeButton = button('button', 'Schließt das Fenster; nicht übernommene Werte verfallen', 'Schließen');
        resetButton.addEventListener('click', () => {
            report('');
            showConditions();
        });
        closeButton.addEventListener('click', () => dialog.close());

        form.replaceChildren(
            element('h2', { class: 'conditions-heading' }, 'Bedingungen'),
            element('p', { class: 'conditions-note' }, Note),
            presetBox,
            element('div', { class: 'conditions-columns' }, left, right),
            message,
            element('div', { class: 'conditions-buttons' }, resetButton, applyButton, closeButton),
        );
        showConditions();
    }

    // The Enter key in a field, or "Übernehmen": the fields' values in force.
    form.addEventListener('submit', (event) => {
        event.preventDefault();
        apply();
    });
    dialog.replaceChildren(form);
    dialog.setAttribute('aria-label', 'Bedingungen');
    build();

    return {
        refresh: showConditions,
        show() {
            report('');
            showConditions();
            // Not modal, as the desktop's: the run and the history stay in reach beside it.
            if (!dialog.open) dialog.show();
        },
        hide() {
            dialog.close();
        },
    };
}
