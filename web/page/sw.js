// Keeps every file of one build of the game, so that it opens and plays without a network after
// the first visit. A new build installs beside the old one under its own name and takes over only
// when the page asks (before it has loaded anything) or at the next visit, so a page never mixes
// the files of two builds. Addresses of other sites (the catalogue) always go to the network.
'use strict';

var BUILD = '__BUILD_ID__';       // written by web/build-page.mjs
var FILES = ['__FILES__'];        // every file of this build, written by web/build-page.mjs
var PREFIX = 'loan-office-';
var CACHE = PREFIX + BUILD;

self.addEventListener('install', function (event) {
  // The set is all of this build: the page's own files fresh from the server, never the browser's
  // HTTP cache; the module's, named by this build's id, from that cache when the page has just
  // fetched them (a first visit downloads them once, not twice).
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES.map(function (f) {
      return new Request(f, { cache: f.indexOf('?v=' + BUILD) > 0 ? 'default' : 'reload' });
    }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(PREFIX) === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope);
  if (url.pathname.indexOf(scope.pathname) !== 0) return;
  // Every address of the page itself (with or without index.html, with any query) is the page.
  var pagePath = url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
  var key = request.mode === 'navigate' && pagePath ? new URL('index.html', scope).href : request;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) { return hit || fetch(request); });
  }));
});
