// The field: the run's raster painted 1:1 on the page's canvas, at most once an animation frame
// however many ticks ran, with the crosshair over a beast and a press on the field handed to the
// page. The page keeps no copy of the world: the field is painted from the run's raster.
//
// createField(canvas, {Module, run, countBox, stats, pressed}) returns {paint, redraw,
// requestFrame, drive, count, counted}: drive({beforePaint, wantsFrames}) hangs the time-lapse on the
// frames (beforePaint() runs first in each and returns whether it ran ticks; wantsFrames() asks
// whether to go on), count() lets the box beside "Anzahl:" follow the paints from the first
// world on. Pressed(slot) hears of every press of a mouse button on the field, with the slot of
// the beast that a click there shows (0 for none).

const FieldWidth = 800;
const FieldHeight = 600;
const FieldBytes = FieldWidth * FieldHeight * 4; // RGBA

// Where the mouse is, in field pixels (column, row); the canvas is shown 1:1, but a zoomed page
// or a dense screen may still scale its box.
function fieldPoint(canvas, event) {
    const box = canvas.getBoundingClientRect();
    return {
        x: Math.floor(((event.clientX - box.left) * FieldWidth) / box.width),
        y: Math.floor(((event.clientY - box.top) * FieldHeight) / box.height),
    };
}

export function createField(canvas, { Module, run, countBox, stats, pressed }) {
    const context = canvas.getContext('2d', { alpha: false });
    let counted = false; // the box beside "Anzahl:" stays empty until the first world
    let dirty = true;
    let frameRequested = false;
    let driver = { beforePaint: () => false, wantsFrames: () => false };

    function paint() {
        dirty = false;
        // HEAPU8 is asked for anew each time: the wasm memory may have grown and moved.
        const at = run.paint();
        const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, at, FieldBytes);
        context.putImageData(new ImageData(pixels, FieldWidth, FieldHeight), 0, 0);
        if (counted)
            countBox.value = String(run.population());
        stats.paints += 1;
    }

    // At most one paint per animation frame, however many ticks ran since the last.
    function requestFrame() {
        if (!frameRequested) {
            frameRequested = true;
            requestAnimationFrame(onFrame);
        }
    }

    function redraw() {
        dirty = true;
        requestFrame();
    }

    function onFrame() {
        frameRequested = false;
        if (driver.beforePaint())
            dirty = true;
        if (dirty)
            paint();
        // Asked again after the ticks: the run's last tick may have paused the world.
        if (driver.wantsFrames())
            requestFrame();
    }

    canvas.addEventListener('mousemove', (event) => {
        const { x, y } = fieldPoint(canvas, event);
        canvas.classList.toggle('OverBeast', run.cursorAt(x, y));
    });
    canvas.addEventListener('mousedown', (event) => { // any button
        const { x, y } = fieldPoint(canvas, event);
        pressed(run.beastAt(x, y));
    });
    // The right button inspects as the left does; no menu over the field.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());

    return {
        paint,
        redraw,
        requestFrame,
        drive(frames) {
            driver = frames;
        },
        count() {
            counted = true;
        },
        // Whether a world was made or loaded: the address then names it.
        counted: () => counted,
    };
}
