// "Film aufnehmen …" in the page, as in the desktop's history window (window/Unit1.cpp): what
// the field's canvas shows, the overlays included, recorded at the session's frames to a second
// of the page's own time (session/Pacing.h), on through the time-lapse, "Neu" and a world loaded, since the film follows
// the canvas and not the world. The page takes each frame when it is due by its clock
// (performance.now), as the desktop's film does, and the browser records it
// (canvas.captureStream(0), requestFrame and MediaRecorder):
// WebM (VP9, else VP8), or MP4 (H.264) where the browser can make it; the format is chosen from
// the list the button opens, named as the desktop's file dialog names them. While it records
// the button reads "Aufnahme beenden" and a label beside it the film's length; the file is
// offered as a download once the recording has stopped.
//
// createFilm(field, {Module, report, download}) returns {controls, taken}: the label and the button
// with its list, in that order, for the history's row of overlays, and taken() the frames the
// current or last film took, {frames, milliseconds: the page's time of the last one since the
// start}. Report shows a German message (or clears it with ''), Download(blob, name) offers a
// file.

import { formatChoice } from './dom.js';

// The recorder hands over what it has encoded this often, so that a long film waits as blobs
// rather than in the encoder. Milliseconds.
const Timeslice = 1000;

// The formats in the desktop's order (its default first), each with the desktop's filter, its
// default file name and its codecs to try in turn.
const Formats = [
    { label: 'MP4-Filme (*.mp4)', file: 'film.mp4', codecs: [{ name: 'MP4 (H.264)', type: 'video/mp4;codecs=avc1' }] },
    {
        label: 'WebM-Filme (*.webm)',
        file: 'film.webm',
        codecs: [
            { name: 'WebM (VP9)', type: 'video/webm;codecs=vp9' },
            { name: 'WebM (VP8)', type: 'video/webm;codecs=vp8' },
        ],
    },
];

// The formats this browser records, as {label, title: the codec's name, name, type, file}; none
// without a MediaRecorder.
function filmFormats() {
    const recorder = globalThis.MediaRecorder;
    if (typeof recorder !== 'function' || typeof recorder.isTypeSupported !== 'function')
        return [];
    const offered = [];
    for (const format of Formats) {
        const codec = format.codecs.find((candidate) => recorder.isTypeSupported(candidate.type));
        if (codec)
            offered.push({ ...codec, label: format.label, title: codec.name, file: format.file });
    }
    return offered;
}

// Why this browser cannot record the field, in German, or '' when it can.
function whyNoFilm(field, formats) {
    const cannot = 'Dieser Browser kann keine Filme aufnehmen: ';
    if (typeof globalThis.MediaRecorder !== 'function')
        return cannot + 'ihm fehlt MediaRecorder, mit dem eine Seite aufnimmt, was sie zeigt.';
    if (!field || typeof field.captureStream !== 'function')
        return cannot + 'er gibt das Feld nicht als Bildfolge heraus (captureStream).';
    if (formats.length === 0)
        return cannot + 'er nimmt weder WebM noch MP4 auf.';
    return '';
}

// "Film: 1:05" for 65 seconds, as the desktop's label.
function filmLength(seconds) {
    return `Film: ${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

// A browser's reason, mostly in English, quoted in a German sentence.
function browserSays(fault) {
    const text = (fault && (fault.message || fault.name)) || String(fault || '');
    return text ? `der Browser meldet „${text}“` : 'der Browser nennt keinen Grund';
}

export function createFilm(field, { Module, report, download }) {
    const { filmRate } = Module.pacing();
    const formats = filmFormats();
    const why = whyNoFilm(field, formats);

    const label = document.createElement('span');
    label.className = 'history-film-length';
    label.title = 'Wie lang der Film bis jetzt ist, in Minuten und Sekunden';
    label.hidden = true;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Film aufnehmen …';
    button.title =
        why ||
        `Das Feld, wie es zu sehen ist, als Film aufnehmen: ${filmRate} Bilder je Sekunde, als ` +
            formats.map((format) => format.name).join(' oder ');
    button.disabled = why !== '';

    let recorder = null;
    let track = null; // the canvas's captured track, which takes a frame when asked
    let animation = 0; // the animation frame that looks for the next frame due
    let started = 0; // performance.now() at the start, milliseconds
    let covered = 0; // the film's frames by the page's clock so far, a picture held counted for each
    let dropped = 0; // the frames' time lost while the page was held up (the session's rule)
    let taken = 0; // the pictures taken so far
    let takenAt = 0; // the page's time of the last, milliseconds since the start
    let shownSeconds = -1;
    let failure = '';
    let context = null;

    function show(recording) {
        button.textContent = recording ? 'Aufnahme beenden' : 'Film aufnehmen …';
        label.hidden = !recording;
    }

    // A frame is taken when the session says one is due by the page's clock (FilmFramesDue),
    // not whenever the canvas is drawn on: the browser stamps it with its time, so the film
    // lasts as long as the recording. Where the session adds several frames of one picture (a
    // page held up), the page takes one picture for them, which shows for as long (the browser
    // cannot repeat one, as the desktop does). The clock is
    // read at each animation frame, before the page is rendered, where the browser takes the
    // frame asked for: two asked for between renderings would give one. Chromium takes a frame
    // of a captured canvas only after something was drawn on it, and requestFrame does not
    // change that: a paused world would give no frames. The corner pixel drawn onto itself
    // changes no pixel but counts as a drawing.
    function tick() {
        const elapsed = performance.now() - started;
        const due = Module.filmFramesDue(elapsed, covered, dropped);
        dropped = due.dropped;
        if (due.add > 0) {
            context.drawImage(field, 0, 0, 1, 1, 0, 0, 1, 1);
            track.requestFrame();
            covered += due.add;
            taken += 1;
            takenAt = elapsed;
        }
        const seconds = Math.floor(elapsed / 1000);
        if (seconds !== shownSeconds) {
            shownSeconds = seconds;
            label.textContent = filmLength(seconds);
        }
    }

    function start(format) {
        const chunks = [];
        context = field.getContext('2d');
        let stream;
        try {
            // Frame rate 0: the browser takes a frame only when requestFrame asks for one.
            stream = field.captureStream(0);
            [track] = stream.getVideoTracks();
            recorder = new MediaRecorder(stream, { mimeType: format.type });
            recorder.start(Timeslice);
        } catch (error) {
            if (stream)
                stream.getTracks().forEach((each) => each.stop());
            recorder = null;
            report(`Der Film konnte nicht begonnen werden: ${browserSays(error)}.`);
            return;
        }
        const own = recorder;
        failure = '';
        own.addEventListener('dataavailable', (event) => {
            if (event.data.size > 0)
                chunks.push(event.data);
        });
        // After an error the recorder stops by itself; its stop event follows.
        own.addEventListener('error', (event) => {
            failure = browserSays(event.error);
        });
        own.addEventListener('stop', () => {
            stream.getTracks().forEach((each) => each.stop());
            cancelAnimationFrame(animation);
            recorder = null;
            show(false);
            button.disabled = false;
            if (failure !== '')
                report(`Die Aufnahme wurde abgebrochen: ${failure}. Es ist keine Datei entstanden.`);
            else
                download(new Blob(chunks, { type: own.mimeType || format.type }), format.file);
        });
        report('');
        started = performance.now();
        covered = 0;
        dropped = 0;
        taken = 0;
        takenAt = 0;
        shownSeconds = -1;
        show(true);
        tick(); // the first frame at once
        const look = () => {
            tick();
            animation = requestAnimationFrame(look);
        };
        animation = requestAnimationFrame(look);
    }

    function stop() {
        cancelAnimationFrame(animation);
        // Until the recorder's last data has come: a second click would find no film to end.
        button.disabled = true;
        recorder.stop();
    }

    // Not recording, the button opens the list of formats, and the one chosen starts the film;
    // recording, it ends the film.
    const choice = formatChoice(button, formats, start, () => recorder === null);
    button.addEventListener('click', () => {
        if (recorder)
            stop();
    });

    return { controls: [label, choice.box], taken: () => ({ frames: taken, milliseconds: takenAt }) };
}
