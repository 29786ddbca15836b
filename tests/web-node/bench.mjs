// Ticks per second of the browser edition's module under node against the native runner, on
// the same run (seed 7, 1 000 000 ticks from a new world). A benchmark, not a test: it prints
// its figures and decides nothing.
//   node --no-experimental-fetch tests/web-node/bench.mjs [ticks]
import { execFileSync } from 'node:child_process';
import { statSync, readdirSync } from 'node:fs';
import path from 'node:path';

import { loadModule, root, runnerFile } from './runs.mjs';

const ticks = Number(process.argv[2] || 1000000);
const seed = 7;

const nativeStart = process.hrtime.bigint();
const csv = execFileSync(runnerFile, ['--seed', String(seed), '--ticks', String(ticks), '--every', String(ticks)], { encoding: 'utf8' });
const nativeSeconds = Number(process.hrtime.bigint() - nativeStart) / 1e9;

const Module = await loadModule();
const run = new Module.WebRun();
run.randomize(seed);
run.newWorld();
const wasmStart = process.hrtime.bigint();
for (let done = 0; done < ticks; done += 10000) run.stepUnrecorded(Math.min(10000, ticks - done));
const wasmSeconds = Number(process.hrtime.bigint() - wasmStart) / 1e9;
const same = run.historyCsv().trim().split('\n').at(-1) === csv.trim().split('\n').at(-1);
run.delete();

const site = path.join(root, 'build-web/site');
let siteBytes = 0;
for (const name of readdirSync(site)) siteBytes += statSync(path.join(site, name)).size;
const wasmBytes = statSync(path.join(site, 'wimmelfeld.wasm')).size;

const perSecond = (seconds) => Math.round(ticks / seconds).toLocaleString('en');
console.log(`ticks:           ${ticks.toLocaleString('en')} (seed ${seed}), last rows equal: ${same}`);
console.log(`native runner:   ${nativeSeconds.toFixed(2)} s, ${perSecond(nativeSeconds)} ticks/s (process start included)`);
console.log(`wasm under node: ${wasmSeconds.toFixed(2)} s, ${perSecond(wasmSeconds)} ticks/s (${(100 * nativeSeconds / wasmSeconds).toFixed(0)} % of native)`);
console.log(`site:            ${siteBytes.toLocaleString('en')} bytes in build-web/site, of them wimmelfeld.wasm ${wasmBytes.toLocaleString('en')}`);
