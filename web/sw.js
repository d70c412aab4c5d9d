// Keeps every file of the build, so that the game plays offline after the first visit. The
// cache is named after the build (the project's version and a digest of its files): a new
// build fills a cache of its own and the old ones are removed once it takes over.
'use strict';

const CACHE = 'trovenza-@BUILD@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('trovenza-') && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cache first (the page's options are in its query, which names no other file), then
// the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
      .then((cache) => cache.match(event.request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(event.request)));
});
