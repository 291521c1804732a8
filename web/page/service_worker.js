// The site's service worker: keeps the page, its scripts, modules, style
// sheets and icon, so that the page opens and calculates without a network
// after one visit. Served files come from the cache at once and are fetched
// again beside it, so the next visit has what the server has now; a file
// not kept goes to the network as usual. The single-file offline.html is
// for opening from the disk and is not kept here.

const CACHE = 'ampsupply-site';

// What the page loads: itself, the stages' module, the check panel's with
// its worker, the charting library, the look.
const FILES = [
  './', 'index.html', 'app.js', 'style.css', 'icon.svg', 'icon-256.png', 'manifest.webmanifest',
  'ampsupply.mjs', 'ampsupply-core.mjs', 'ampsupply-core.wasm',
  'check_panel.js', 'check_worker.js', 'ampsupply_check.mjs', 'ampsupply-check.mjs',
  'ampsupply-check.wasm', 'dygraph.min.js', 'dygraph.min.css',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    const fetched = fetch(request).then((response) => {
      if (kept && response.ok) cache.put(request, response.clone());
      return response;
    });
    if (!kept) return fetched;
    // The fresh copy replaces the kept one for the next visit.
    event.waitUntil(fetched.catch(() => undefined));
    return kept;
  }));
});
