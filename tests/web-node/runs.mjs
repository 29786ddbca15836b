// What the node tests and the benchmark share: the browser edition's module loaded from the
// web build, and the native runner run in a scratch folder.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const moduleFile = process.env.WIMMELFELD_WASM_JS || path.join(root, 'build-web/web/wimmelfeld.js');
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
