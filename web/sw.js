// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every file of the build, so that the game plays offline after the first visit. The
// cache is named after the worker's scope (the folder the game is served from: two copies on
// one site keep a cache each) and the build (the project's version and a digest of its
// files): a new build fills a cache of its own, and its scope's old ones are removed once it
// takes over. Another scope's caches are never touched.
'use strict';

const SCOPE_CACHES = 'trovenza ' + self.registration.scope + ' ';
const CACHE = SCOPE_CACHES + '@BUILD@';
const FILES = @FILES@;

// Each file is asked of the server again ("no-cache"), which answers "not modified" for the
// ones the page has just downloaded: they come from the browser's own cache, not twice
// over the network, and never stale from an older build.
self.addEventListener('install', (event) => {
  const requests = FILES.map((file) => new Request(file, {cache: 'no-cache'}));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith(SCOPE_CACHES) && name !== CACHE)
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
