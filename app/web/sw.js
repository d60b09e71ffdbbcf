// Keeps the game playable offline: every file of the site is cached on the
// first visit and served from the cache after. A new build has a new
// version, so its files replace the old ones.
const VERSION = '@VERSION@';
const FILES = ['./', 'index.html', 'shell.js', 'prankhouse.js', 'prankhouse.wasm', 'prankhouse.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The URL's options (?autoplay=1 ...) ask for the same page.
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit || fetch(event.request)));
});
