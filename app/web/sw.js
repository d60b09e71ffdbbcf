// Keeps the game playable offline: every file of the site is cached on the
// first visit and served from the cache after. Each build has a cache of
// its own, filled only with that build's files: they are fetched past the
// browser's HTTP cache and each must match the digest recorded here when
// the site was built, or the new build waits for a later visit. A page asks
// for its files with ?build=<id>, so it is served from its own build's cache
// even while a newer build takes over.
const BUILD = '@BUILD@';
const VERSION = 'prankhouse-' + BUILD;
// Every file of this build and its SHA-256, in hex.
const FILES = @FILES@;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(cache, name) {
  const response = await fetch(name, { cache: 'reload' });
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const body = await response.clone().arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', body));
  if (digest !== FILES[name]) throw new Error(name + ' is not of build ' + BUILD + ' (the site changed meanwhile?)');
  await cache.put(name, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(VERSION);
    try {
      await Promise.all(Object.keys(FILES).map((name) => fetchChecked(cache, name)));
    } catch (e) {
      await caches.delete(VERSION);
      throw e;
    }
    await self.skipWaiting();
  })());
});

// The build before this one keeps its cache: a page still running it asks
// for its files by its own build's id. Older ones go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((k) => k !== VERSION && k.startsWith('prankhouse-'));
    await Promise.all(others.slice(0, -1).map((k) => caches.delete(k)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  const build = url.searchParams.get('build');
  event.respondWith((async () => {
    const cacheName = build ? 'prankhouse-' + build : VERSION;
    if (await caches.has(cacheName)) {
      const hit = await (await caches.open(cacheName)).match(name);
      if (hit) return hit;
    }
    return fetch(event.request);
  })());
});
