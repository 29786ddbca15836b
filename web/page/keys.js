// Keys for the whole page, the information page included, as in the desktop window: the
// session's table of keys (session/KeyTable.h, Module.commandForKey) names each key's command,
// the page's Commands does it. F5 is the browser's reload elsewhere; here it is the habit
// colours, as on the desktop. A key counts only without Ctrl, Alt, Meta or Shift, and the space
// bar only where no control takes it itself (a button it clicks, a field typed in).
//
// bindKeys(target, Module, commands): Commands maps each command's name (showHistory,
// toggleTimeLapse, showConditions, toggleColours, toggleTrails, toggleHeat, runOrPause) to
// what it does.

// Whether Target, the focused element, takes the space bar itself.
function takesSpace(target) {
    return target instanceof Element && (target.isContentEditable || target.closest('button, input, select, textarea, summary, a[href], [role=menuitem]') !== null);
}

export function bindKeys(target, Module, commands) {
    target.addEventListener('keydown', (event) => {
        if (event.ctrlKey || event.altKey || event.metaKey || event.shiftKey)
            return;
        const action = commands[Module.commandForKey(event.code)];
        if (!action || (event.code === 'Space' && takesSpace(event.target)))
            return;
        event.preventDefault();
        action();
    });
}
