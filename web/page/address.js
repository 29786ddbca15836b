// The page's address: the seed of "Neu" and the conditions it started with, as
// "?seed=7&garden-radius=30" (the runner's --set names), read once at the start and written
// after each "Neu" and change of the conditions, so that the address makes this run's start
// again: the link a teacher hands out. The query is read and written with URLSearchParams;
// its names and values reach the run as such (run.setConditionValues), which refuses a value
// as the runner refuses it after --set.

export const MaxSeed = 4294967295; // the seed is a uint32

// "7" -> 7; anything but 1 to 10 decimal digits within 0..MaxSeed -> null.
export function parseSeed(text) {
    if (!/^[0-9]{1,10}$/.test(text))
        return null;
    const value = Number(text);
    return value <= MaxSeed ? value : null;
}

// The address's parameters: the seed, the conditions' names and values (each as written,
// decoded once), and the German messages for what the page cannot take. Shorten: the run's
// rule for showing input in a message (Module.shortened). The seed given twice is refused
// rather than one of its values silently chosen; a condition given twice the run refuses.
export function readAddress(search, shorten) {
    const seen = new Set();
    const names = [];
    const values = [];
    const faults = [];
    let seed = null;
    for (const [name, value] of new URLSearchParams(search)) {
        if (name === 'seed') {
            if (seen.has(name)) {
                faults.push('„seed“ steht zweimal in der Adresse.');
                continue;
            }
            seen.add(name);
            seed = parseSeed(value);
            if (seed === null)
                faults.push(`Die Startzahl „${shorten(value)}“ in der Adresse ist keine ganze Zahl von 0 bis ${MaxSeed}.`);
        } else {
            names.push(name);
            values.push(value);
        }
    }
    return { seed, names, values, faults };
}

// The query that makes Run's start again: its seed and its start conditions away from their
// defaults.
export function addressQuery(run) {
    const start = run.startConditions();
    const parameters = new URLSearchParams();
    parameters.append('seed', String(run.seed()));
    start.names.forEach((name, index) => parameters.append(name, String(start.values[index])));
    return { query: `?${parameters}`, changed: start.changed };
}

// What the page says when conditions were changed during the run: the link is the start's.
export const StartNotPresent =
    'Die Bedingungen wurden während des Laufs geändert: der Link in der Adresszeile macht den Start dieses Laufs (Startzahl und Startbedingungen), nicht seinen jetzigen Stand.';

// The address then makes Run's start again. True when conditions changed since the start
// (the caller says so, StartNotPresent).
export function showAddress(run) {
    const { query, changed } = addressQuery(run);
    window.history.replaceState(null, '', query);
    return changed;
}

// A loaded world is no seed's: the address loses its parameters.
export function clearAddress() {
    window.history.replaceState(null, '', window.location.pathname);
}
