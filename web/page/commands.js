// The column of commands, as the desktop window has it: "Neu" with the seed of the next world,
// "Weiter" and "Pause", the speed bar, "Information" and "Simulation", and the keys F2 to F7 for
// the whole page. What a command does to the world the run does; the timer is the driver's.
//
// createCommands(elements, {run, driver, field, report, worldMade}) returns {pause,
// runOrPause, waiting, showSeed}: pause() as the button (the driver's end of the run calls it
// too), runOrPause() the space bar's "Weiter" or "Pause", waiting() the state after "Neu" or a
// load, waiting for "Weiter", showSeed(seed, drawn) the seed field. WorldMade() follows each
// "Neu".

import { MaxSeed, parseSeed, showAddress } from './address.js';

export function createCommands(elements, { run, driver, field, report, worldMade }) {
    const { seedEdit, countBox, newButton, goOnButton, pauseButton, infoButton, simulationButton, speedBar, hint, infoPage, infoScroll } =
        elements;
    let seedDrawn = false; // the field holds a seed the page drew, not one given to it

    function showSeed(seed, drawn) {
        seedEdit.value = String(seed);
        seedDrawn = drawn;
        seedEdit.classList.toggle('Drawn', drawn);
    }

    // The seed of the next "Neu": the one typed or given in the address, every time the same;
    // with an empty field, or one the page drew itself, a fresh one, shown in the field. Null
    // (and the reason shown) when the field holds something else.
    function seedForNew() {
        const text = seedEdit.value.trim();
        if (text === '' || seedDrawn) {
            const fresh = crypto.getRandomValues(new Uint32Array(1))[0];
            showSeed(fresh, true);
            return fresh;
        }
        const seed = parseSeed(text);
        if (seed === null)
            report(`Die Startzahl „${text}“ ist keine ganze Zahl von 0 bis ${MaxSeed}. Bitte eine solche Zahl eintragen oder das Feld leeren.`);
        return seed;
    }

    // After "Neu" or a load: "Weiter" shown over "Pause".
    function waiting() {
        goOnButton.hidden = false;
        pauseButton.hidden = false;
    }

    function newClick() { // "Neu"
        const seed = seedForNew();
        if (seed === null)
            return;
        report('');
        driver.stop();
        run.randomize(seed);
        run.newWorld();
        field.count();
        showAddress(run);
        field.redraw();
        worldMade();
        waiting();
    }

    function goOnClick() { // "Weiter"
        countBox.value = String(run.population());
        driver.start();
        goOnButton.hidden = true; // uncovers "Pause"
        hint.hidden = true;
    }

    function pause() { // "Pause"
        driver.stop();
        goOnButton.hidden = false; // covers "Pause"
        hint.hidden = false;
    }

    seedEdit.addEventListener('input', () => {
        seedDrawn = false;
        seedEdit.classList.remove('Drawn');
    });
    seedEdit.addEventListener('keydown', (event) => {
        if (event.key === 'Enter')
            newClick();
    });
    newButton.addEventListener('click', newClick);
    infoButton.addEventListener('click', () => { // "Information": the world runs on beneath the page
        infoPage.hidden = false;
        infoScroll.scrollTop = 0;
    });
    goOnButton.addEventListener('click', goOnClick);
    pauseButton.addEventListener('click', pause);
    simulationButton.addEventListener('click', () => { // "Simulation"
        infoPage.hidden = true;
    });
    // Connected after the bar stands at 180, so that its start position sets no interval.
    speedBar.addEventListener('input', () => driver.setSpeed(Number(speedBar.value)));

    // "Weiter" or "Pause", whichever is seen: before the first "Neu" there is neither, and
    // under the information page none is seen.
    function runOrPause() {
        if (!infoPage.hidden)
            return;
        if (!goOnButton.hidden)
            goOnClick();
        else if (!pauseButton.hidden)
            pause();
    }

    return { pause, runOrPause, waiting, showSeed };
}
