// What the node tests and the benchmark share: the browser edition's module loaded from the
// web build, and the native runner run in a scratch folder.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const moduleFile = process.env.WIMMELFELD_WASM_JS || path.join(root, 'build-web/web/wimmelfeld.mjs');
export const runnerFile = process.env.WIMMELFELD_RUN || path.join(root, 'build/runner/wimmelfeld-run');

export async function loadModule() {
    const { default: createWimmelfeld } = await import(pathToFileURL(moduleFile).href);
    return createWimmelfeld();
}

// A scratch folder, removed by the returned function.
export function scratch() {
    const folder = mkdtempSync(path.join(tmpdir(), 'wimmelfeld-web-node-'));
    return { folder, file: (name) => path.join(folder, name), remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The runner with Args; its standard output as text.
export function runner(args) {
    return execFileSync(runnerFile, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
}

export function bytes(file) {
    return new Uint8Array(readFileSync(file));
}

// The pixels of an 8-bit RGB PNG without interlacing (the runner's pictures) as R, G, B bytes
// row by row: the chunks' image data inflated and each row's filter undone.
export function pngPixels(png) {
    const data = Buffer.from(png);
    const width = data.readUInt32BE(16);
    const height = data.readUInt32BE(20);
    if (data[24] !== 8 || data[25] !== 2 || data[28] !== 0) throw new Error('not an 8-bit RGB PNG without interlacing');
    const parts = [];
    for (let at = 8; at < data.length; ) {
        const length = data.readUInt32BE(at);
        if (data.toString('latin1', at + 4, at + 8) === 'IDAT') parts.push(data.subarray(at + 8, at + 8 + length));
        at += 12 + length;
    }
    const filtered = inflateSync(Buffer.concat(parts));
    const stride = width * 3;
    const out = new Uint8Array(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = filtered[y * (stride + 1)];
        const row = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const at = y * stride;
        for (let x = 0; x < stride; ++x) {
            const left = x >= 3 ? out[at + x - 3] : 0;
            const up = y > 0 ? out[at - stride + x] : 0;
            const upLeft = y > 0 && x >= 3 ? out[at - stride + x - 3] : 0;
            let predicted = 0;
            if (filter === 1) predicted = left;
            else if (filter === 2) predicted = up;
            else if (filter === 3) predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            } else if (filter !== 0) throw new Error(`unknown PNG filter ${filter}`);
            out[at + x] = (row[x] + predicted) & 0xff;
        }
    }
    return { width, height, rgb: out };
}

// What run.paint() shows, as R, G, B bytes (its alpha dropped).
export function paintedPixels(Module, run) {
    const offset = run.paint();
    const rgba = Module.HEAPU8.subarray(offset, offset + 800 * 600 * 4);
    const rgb = new Uint8Array(800 * 600 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}
