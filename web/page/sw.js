// The site's service worker: once the page has been opened, every file of the site is kept in a
// cache of this version and served from it first, so that the page starts and reloads without
// network. scripts/build-web (web/build-site.mjs) writes the version, the SHA-256 of the site's
// files, and their list in place of the two marks below: a changed site is a new worker with a
// new cache, and the old caches are deleted once it takes over.
const version = '@VERSION@';
const files = ['@FILES@'];
const prefix = 'wimmelfeld-';
const cacheName = `${prefix}${version}`;

self.addEventListener('install', (event) => {
    event.waitUntil(
        (async () => {
            const cache = await caches.open(cacheName);
            // Past the browser's HTTP cache: the new version's bytes, not an older copy.
            await cache.addAll(files.map((name) => new Request(name, { cache: 'reload' })));
            await self.skipWaiting();
        })(),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        (async () => {
            for (const name of await caches.keys())
                if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
            // The page that installed the worker is served by it from now on, not only after
            // its next load.
            await self.clients.claim();
        })(),
    );
});

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        (async () => {
            const cache = await caches.open(cacheName);
            // The page's address carries a seed and conditions in its query: any query opens
            // the same page.
            const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
            return kept || fetch(request);
        })(),
    );
});
