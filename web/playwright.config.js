// The browser tests: the built site (build-web/site) served on 127.0.0.1 and driven in Debian's
// Chromium, headless. scripts/test-web chooses the free port and serves the site; no browser is
// downloaded. The benchmark is a project of its own, run only when asked for
// (bash scripts/test-web --bench): it prints figures and decides nothing.
import { defineConfig } from '@playwright/test';
import { fileURLToPath } from 'node:url';

// The repository's root, for the tests' helpers (the native runner, the built site).
process.env.WIMMELFELD_ROOT = fileURLToPath(new URL('..', import.meta.url));

const port = Number(process.env.WIMMELFELD_PORT || 8000);
// Chromium's sandbox refuses to start as root (as in a CI container).
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;

export default defineConfig({
    testDir: '../tests/browser',
    outputDir: '../build-web/test-results',
    fullyParallel: false,
    workers: Number(process.env.WIMMELFELD_WORKERS || 2),
    retries: 0,
    timeout: 60_000,
    reporter: [['list']],
    use: {
        baseURL: `http://127.0.0.1:${port}/`,
        browserName: 'chromium',
        headless: true,
        viewport: { width: 1280, height: 1000 },
        launchOptions: {
            executablePath: process.env.WIMMELFELD_CHROMIUM || '/usr/bin/chromium',
            // A container's /dev/shm is often too small for Chromium's shared memory.
            args: ['--disable-dev-shm-usage', ...(asRoot ? ['--no-sandbox'] : [])],
        },
        acceptDownloads: true,
    },
    projects: [
        { name: 'page', testIgnore: /bench\.test\.js$/ },
        { name: 'bench', testMatch: /bench\.test\.js$/ },
    ],
});
