// The service worker: after the first visit the game starts from its cache, offline too. Each
// version of the site has a cache of its own, named after the content of all its files, filled
// whole before the version takes over, and the caches of older versions are deleted once it has:
// a page is served the files of one version only.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tessavor-' + VERSION;

self.addEventListener('install', event => {
  // Past the browser's HTTP cache, so that a new version never keeps an old file.
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('tessavor-') && k !== CACHE).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's own query (a scenario to play) does not make it another file.
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(hit => hit || fetch(request)));
});
