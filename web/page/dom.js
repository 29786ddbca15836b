// What the page's views build their controls from: elements with their properties, and the
// save command that offers the desktop's file types as a list under its button.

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
