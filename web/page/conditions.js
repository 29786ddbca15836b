// The dialog "Bedingungen" in the page, as the desktop's (window/ConditionsDialog.*): every
// condition of the run, grouped, each with its unit, its range and what it does, and the
// presets a teacher picks in one click. It only shows the run: what the user chooses it puts in
// force through run.setConditionValues (a preset through run.applyPreset), after the current tick,
// and tells the page (app.conditionsChosen) so that the field and the history follow.
//
// A preset applies at once and changes only the values it names (the run's rule, as the
// desktop's); what was typed in the other fields stays typed. Single values apply together
// with "Übernehmen" (or the Enter key): typing one number should record one change, not one
// per keystroke, and the garden's radius and centre, which limit each other, change as one. A
// value outside a condition's range is refused as the desktop's number fields refuse it: the
// field goes back to the last value it held, and a line under it says which values it takes.
// The garden's centre takes what its radius leaves inside the field (the run's
// gardenCentreRange, through app): its range follows the radius as it is typed, and a centre
// outside the new range moves to its nearer end, as on the desktop.
//
// createConditions(dialog, run, app) returns {refresh, show, hide}.

import { element, groupedNumber } from './dom.js';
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

// A field's row: its input, the range beside it and the refusal under it.
function conditionRow(field) {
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
    const line = element(
        'div',
        { class: 'conditions-row', dataset: { name: field.name } },
        element('label', { htmlFor: id }, field.label),
        element('span', {}, input, ` ${field.unit}`),
        range,
    );
    if (field.meaning) line.append(element('span', { class: 'conditions-meaning' }, field.meaning));
    line.append(refusal);
    // min and max the range in force, the table's or, for the centre, the one the radius
    // leaves; bound names that radius.
    return { line, row: { field, input, range, refusal, valid: field.value, min: field.min, max: field.max, bound: '' } };
}

class TConditionsView {
    constructor(dialog, run, app) {
        this.dialog = dialog;
        this.run = run;
        this.app = app;
        this.fields = [];
        this.presets = [];
        this.rows = new Map(); // name -> the field's row (conditionRow)
        this.centreRadius = null; // the radius that the centre's ranges were last set for
        this.message = element('p', { class: 'conditions-message', role: 'alert', hidden: true });
        // The dialog checks the ranges itself, with the refusal under the field, rather than the
        // browser's bubble, which would stop the Enter key and "Übernehmen" without a word.
        this.form = element('form', { method: 'dialog', class: 'conditions-form', noValidate: true });
        // The Enter key in a field, or "Übernehmen": the fields' values in force.
        this.form.addEventListener('submit', (event) => {
            event.preventDefault();
            this.apply();
        });
        dialog.replaceChildren(this.form);
        dialog.setAttribute('aria-label', 'Bedingungen');
        this.build();
    }

    read() {
        const parsed = JSON.parse(this.run.conditionsJson());
        this.fields = parsed.fields || [];
        this.presets = parsed.presets || [];
    }

    report(text) {
        this.message.textContent = text || '';
        this.message.hidden = !text;
    }

    // A field's value as typed when it is one the condition takes, else null with the refusal
    // shown under it and the field back at its last value. Checked when the values are
    // applied, not when a field is left: a line appearing under a field as the mouse goes
    // down on "Übernehmen" would move the button from under it.
    static commit(row) {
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
    shownRadius() {
        const row = this.rows.get(RadiusName);
        const typed = wholeNumber(row.input.value);
        return typed !== null && typed >= row.min && typed <= row.max ? typed : row.valid;
    }

    // TConditionsDialog::LimitCentre: the centre's ranges for the radius shown, and a centre
    // outside its new range, held or typed, at the nearer end. Only when the radius changes: a
    // centre typed outside the range of an unchanged radius is refused when applied.
    limitCentre() {
        const radius = this.shownRadius();
        if (radius === this.centreRadius) return;
        this.centreRadius = radius;
        const range = this.app.gardenCentreRange(radius);
        for (const [name, [minKey, maxKey]] of Object.entries(CentreNames)) {
            const row = this.rows.get(name);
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

    // Values (by name) into the fields they name, each held as its field's last value.
    setFields(values) {
        for (const [name, value] of Object.entries(values)) {
            const row = this.rows.get(name);
            if (!row) continue;
            row.valid = value;
            row.input.value = String(value);
            row.refusal.hidden = true;
        }
        // The values come from the run or a preset: the centre lies in the range of their radius.
        this.limitCentre();
    }

    // Puts the conditions in force into the fields, dropping what was not applied.
    showConditions() {
        this.read();
        const values = {};
        for (const field of this.fields) values[field.name] = field.value;
        this.setFields(values);
    }

    // Puts Values (every condition by name) in force after the current tick.
    choose(values) {
        const names = this.fields.map((field) => field.name);
        const refusal = this.run.setConditionValues(names, names.map((name) => String(values[name])));
        if (refusal) {
            this.report(`Die Bedingungen wurden nicht übernommen: ${refusal}`); // the run names what it refused
            return false;
        }
        this.report('');
        this.app.conditionsChosen();
        this.showConditions();
        return true;
    }

    // TConditionsDialog::PresetClick: the run's rule (WithPreset) puts the values the preset
    // names in force, the others as they are; the fields show the preset's values, and what
    // was typed in the others stays typed, to be applied or dropped. A named radius moves a
    // centre it leaves no room for, as the run's rule did.
    applyPreset(index, preset) {
        if (!this.run.applyPreset(index)) return;
        this.report('');
        this.app.conditionsChosen();
        this.read();
        this.setFields(preset.values);
    }

    apply() {
        // A number typed but not yet entered counts, as it would after the Enter key.
        // The centre's ranges are already those of the radius that its field keeps (shownRadius).
        const values = {};
        let refused = false;
        for (const row of this.rows.values()) {
            const value = TConditionsView.commit(row);
            if (value === null) refused = true;
            values[row.field.name] = value;
        }
        if (refused) {
            this.report('Die Bedingungen wurden nicht übernommen: ein Wert liegt außerhalb seines Bereichs.');
            return;
        }
        this.choose(values);
    }

    // The presets' buttons, each with what it means.
    presetBox() {
        const box = element('fieldset', { class: 'conditions-preset-box' }, element('legend', {}, 'Voreinstellungen'));
        const grid = element('div', { class: 'conditions-presets' });
        this.presets.forEach((preset, index) => {
            // The tooltip the window's button has: what the preset changes, and that it
            // leaves the rest alone.
            const button = element('button', { type: 'button', title: preset.toolTip, class: 'conditions-preset-button' }, preset.name);
            button.addEventListener('click', () => this.applyPreset(index, preset));
            // Shown, not only as a tooltip: a tablet has no mouse to hover with.
            grid.append(
                element('div', { class: 'conditions-preset' }, button, element('span', { class: 'conditions-preset-meaning' }, preset.meaning)),
            );
        });
        box.append(grid);
        return box;
    }

    // The groups in the order of the fields, the first half of them in the left column.
    columns() {
        const groups = [];
        for (const field of this.fields) {
            const group = field.group || 'Bedingungen';
            if (groups.length === 0 || groups[groups.length - 1].name !== group) {
                const box = element('fieldset', { class: 'conditions-group' }, element('legend', {}, group));
                groups.push({ name: group, box });
            }
            const { line, row } = conditionRow(field);
            this.rows.set(field.name, row);
            if (field.name === RadiusName) row.input.addEventListener('input', () => this.limitCentre());
            groups[groups.length - 1].box.append(line);
        }
        const left = element('div', { class: 'conditions-column' });
        const right = element('div', { class: 'conditions-column' });
        const half = Math.ceil(groups.length / 2);
        groups.forEach((group, i) => (i < half ? left : right).append(group.box));
        return element('div', { class: 'conditions-columns' }, left, right);
    }

    build() {
        this.read();
        this.rows = new Map();
        this.centreRadius = null;
        const presets = this.presetBox();
        const columns = this.columns();
        const button = (type, title, text) => element('button', { type, title }, text);
        const resetButton = button('button', 'Die Felder zeigen wieder die Bedingungen, die gelten', 'Verwerfen');
        const applyButton = button('submit', 'Die geänderten Werte gelten vom nächsten Takt an (Eingabetaste)', 'Übernehmen');
        const closeButton = button('button', 'Schließt das Fenster; nicht übernommene Werte verfallen', 'Schließen');
        resetButton.addEventListener('click', () => {
            this.report('');
            this.showConditions();
        });
        closeButton.addEventListener('click', () => this.dialog.close());
        this.form.replaceChildren(
            element('h2', { class: 'conditions-heading' }, 'Bedingungen'),
            element('p', { class: 'conditions-note' }, Note),
            presets,
            columns,
            this.message,
            element('div', { class: 'conditions-buttons' }, resetButton, applyButton, closeButton),
        );
        this.showConditions();
    }
}

export function createConditions(dialog, run, app) {
    const view = new TConditionsView(dialog, run, app);
    return {
        refresh: () => view.showConditions(),
        show() {
            view.report('');
            view.showConditions();
            // Not modal, as the desktop's: the run and the history stay in reach beside it.
            if (!dialog.open) dialog.show();
        },
        hide() {
            dialog.close();
        },
    };
}
