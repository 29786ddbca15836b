// What the page's views build their controls from: elements with their properties, a labelled
// check box, the save command that offers the desktop's file types as a list under its button,
// a download, and counts grouped as the desktop shows them (by the module).

// A Tag element with Props (class, dataset, the element's own properties, else attributes) and
// Children.
export function element(tag, props = {}, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(props)) {
        if (key === 'class') node.className = value;
        else if (key === 'dataset') Object.assign(node.dataset, value);
        else if (key in node) node[key] = value;
        else node.setAttribute(key, value);
    }
    node.append(...children);
    return node;
}

// A save command with a choice of formats, as the desktop's file dialog offers its types: a
// click on Button opens the list of Formats ({label, title, ...}) under it, named as the
// dialog's filters, and the one chosen goes to Save. Escape, a click elsewhere or on the button
// again closes the list, saving nothing. While Opens() is false a click on the button opens
// nothing, and the button is its owner's (a film being recorded ends with it). Returns {box:
// the button with its list, for the line it stands in, close}.
export function formatChoice(button, formats, save, opens = () => true) {
    const menu = element('div', { class: 'history-formats', role: 'menu', hidden: true });
    const box = element('span', { class: 'history-format-box' }, button, menu);
    button.setAttribute('aria-haspopup', 'menu');
    button.setAttribute('aria-expanded', 'false');
    const show = (on) => {
        menu.hidden = !on;
        button.setAttribute('aria-expanded', String(on));
    };
    for (const format of formats) {
        const item = element('button', { type: 'button', role: 'menuitem', title: format.title }, format.label);
        item.addEventListener('click', () => {
            show(false);
            save(format);
        });
        menu.append(item);
    }
    button.addEventListener('click', () => {
        if (!opens()) return;
        show(menu.hidden);
        if (!menu.hidden) menu.querySelector('button').focus();
    });
    document.addEventListener('pointerdown', (event) => {
        if (!box.contains(event.target)) show(false);
    });
    menu.addEventListener('keydown', (event) => {
        if (event.key !== 'Escape') return;
        show(false);
        button.focus();
    });
    return { box, close: () => show(false) };
}

// A check box with its Label and Title: {input, box: the label holding both}.
export function checkbox(label, title) {
    const input = element('input', { type: 'checkbox' });
    const box = element('label', { title }, input, ` ${label}`);
    return { input, box };
}

// Offers Bytes (a Uint8Array of its own, a string or a Blob) as a download named Name.
export function download(bytes, name, type) {
    const blob = bytes instanceof Blob ? bytes : new Blob([bytes], { type });
    const url = URL.createObjectURL(blob);
    const link = element('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The module whose figure/ groups the digits (AxisNumbers.h), set once it is loaded.
let numbers = null;
export function useNumbersOf(Module) {
    numbers = Module;
}

// Digits grouped in threes by a narrow no-break space (U+202F), as the desktop shows counts:
// "300 000". Takes a number (rounded to a whole one) or a decimal string (exact ticks past
// 2^53); the module groups them.
export function groupedNumber(value) {
    return typeof value === 'string' ? numbers.groupedDigits(value) : numbers.groupedNumber(value);
}
