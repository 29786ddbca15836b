// No work lost: the leave warning while ticks have run since the world was last taken as a file,
// and the world kept in the browser's storage (IndexedDB), at most every KeepInterval ms while
// it runs and whenever the page is hidden, offered again at the next visit ("Weitermachen").
// The run knows what a closed page would lose (run.unsaved()); this only stores and asks.
//
// createKeep({run, app, driver, report, offerAfter, leaveField}) returns {keepNow, kept,
// setInterval}: keepNow() stores the world now (a promise; nothing when no tick ran since it
// was last taken), kept() reads the kept world ({bytes, seed, ticks} or null), setInterval(ms)
// sets the time between two stores while running (for the tests; KeepInterval by default).

const KeepInterval = 30000; // ms by the page's clock
const Database = 'wimmelfeld';
const Store = 'welt';
const Key = 'jetzt';

const Refused =
    'Die Welt kann in diesem Browser nicht aufbewahrt werden (der Speicher ist voll oder ' +
    'gesperrt). Mit „Welt speichern …“ im Verlauf lässt sie sich als Datei sichern.';

// The storage's database, or a rejection when the browser refuses it.
function open() {
    return new Promise((resolve, reject) => {
        let request;
        try {
            request = indexedDB.open(Database, 1);
        } catch (error) {
            reject(error);
            return;
        }
        request.onupgradeneeded = () => request.result.createObjectStore(Store);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
        request.onblocked = () => reject(new Error('blocked'));
    });
}

// Runs one request on the store in a transaction of Mode; resolves with its result once the
// transaction is complete (a store is kept only then).
async function transact(mode, use) {
    const db = await open();
    try {
        return await new Promise((resolve, reject) => {
            const transaction = db.transaction(Store, mode);
            const request = use(transaction.objectStore(Store));
            transaction.oncomplete = () => resolve(request.result);
            transaction.onerror = () => reject(transaction.error);
            transaction.onabort = () => reject(transaction.error || new Error('abort'));
        });
    } finally {
        db.close();
    }
}

export function createKeep({ run, app, driver, report, offerAfter, leaveField }) {
    let interval = KeepInterval;
    let timerId = 0;
    let saidRefused = false; // a refusing storage is said once
    let storing = null;

    // The storage refused: said once, and the world runs on as it did.
    function refused() {
        if (saidRefused) return;
        saidRefused = true;
        report(Refused);
    }

    async function store() {
        if (!run.unsaved()) return;
        const bytes = run.keepWorld();
        if (typeof bytes === 'string') return; // too large a world: "Welt speichern" says why
        const kept = { bytes, seed: run.seed(), ticks: run.ticksText() };
        try {
            await transact('readwrite', (objects) => objects.put(kept, Key));
            run.worldKept();
        } catch {
            refused();
        }
    }

    function keepNow() {
        // One store at a time; the next asks again whether ticks ran since.
        storing = (storing || Promise.resolve()).then(store);
        return storing;
    }

    async function kept() {
        try {
            const value = await transact('readonly', (objects) => objects.get(Key));
            return value && value.bytes instanceof Uint8Array ? value : null;
        } catch {
            return null;
        }
    }

    function restart() {
        clearInterval(timerId);
        timerId = setInterval(() => {
            if (driver.on()) keepNow();
        }, interval);
    }
    restart();

    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') keepNow();
    });
    // The browser's own leave warning; its text is the browser's.
    window.addEventListener('beforeunload', (event) => {
        if (!run.unsaved()) return;
        event.preventDefault();
        event.returnValue = '';
    });

    // At the start: a kept world is offered, "Weitermachen" loads it as "Welt laden" does, "Neu
    // beginnen" leaves it kept and the page as it is.
    async function offer() {
        const world = await kept();
        if (world === null) return;
        const box = document.createElement('div');
        box.id = 'Kept';
        box.setAttribute('role', 'region');
        box.setAttribute('aria-label', 'Aufbewahrte Welt');
        const text = document.createElement('p');
        text.textContent =
            `Vom letzten Besuch ist eine Welt aufbewahrt (Startzahl ${world.seed}, Takt ${world.ticks}).`;
        const goOn = document.createElement('button');
        goOn.type = 'button';
        goOn.textContent = 'Weitermachen';
        const fresh = document.createElement('button');
        fresh.type = 'button';
        fresh.textContent = 'Neu beginnen';
        box.append(text, goOn, ' ', fresh);
        offerAfter.after(box);
        goOn.addEventListener('click', () => {
            const refusal = app.loadWorld(world.bytes, 'aufbewahrte Welt');
            box.remove();
            if (refusal !== '') report(refusal);
            else leaveField();
        });
        fresh.addEventListener('click', () => box.remove());
    }
    offer();

    return {
        keepNow,
        kept,
        setInterval(ms) {
            interval = ms;
            restart();
        },
    };
}
