// The page's address: the seed of "Neu" and the conditions in force from the start, as
// "?seed=7&garden-radius=30" (the runner's --set names), read once at the start and written
// after each "Neu" and change of the conditions, so that the address makes this world again:
// the link a teacher hands out.

export const MaxSeed = 4294967295; // the seed is a uint32

// "7" -> 7; anything but 1 to 10 decimal digits within 0..MaxSeed -> null.
export function parseSeed(text) {
    if (!/^[0-9]{1,10}$/.test(text))
        return null;
    const value = Number(text);
    return value <= MaxSeed ? value : null;
}

// The address's parameters: the seed and the conditions as "name=value&..." (the runner's
// --set names), or the German message for what cannot be taken. A name given twice is refused
// rather than one of its values silently chosen.
export function readAddress(search) {
    const parameters = new URLSearchParams(search);
    const seen = new Set();
    const conditions = [];
    const faults = [];
    let seed = null;
    for (const [name, value] of parameters) {
        if (seen.has(name)) {
            faults.push(`„${name}“ steht zweimal in der Adresse.`);
            continue;
        }
        seen.add(name);
        if (name === 'seed') {
            seed = parseSeed(value);
            if (seed === null)
                faults.push(`Die Startzahl „${value}“ in der Adresse ist keine ganze Zahl von 0 bis ${MaxSeed}.`);
        } else {
            conditions.push(`${name}=${value}`);
        }
    }
    return { seed, conditions: conditions.join('&'), faults };
}

// The conditions of Run away from their defaults, as the address carries them.
function conditionsText(run) {
    const { fields } = JSON.parse(run.conditionsJson());
    return fields
        .filter((field) => field.value !== field.default)
        .map((field) => `${field.name}=${field.value}`)
        .join('&');
}

// The address then makes Run's world again.
export function showAddress(run) {
    const conditions = conditionsText(run);
    const query = `?seed=${run.seed()}${conditions === '' ? '' : '&' + conditions}`;
    window.history.replaceState(null, '', query);
}

// A loaded world is no seed's: the address loses its parameters.
export function clearAddress() {
    window.history.replaceState(null, '', window.location.pathname);
}
