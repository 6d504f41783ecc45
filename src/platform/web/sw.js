// The page's service worker: it keeps the site's files in a cache of their build, so the app
// starts again without a network, and a new build's worker (whose list and version differ)
// fills a cache of its own and deletes the old one once no tab uses the old build any more.
//
// The page is isolated from other origins (its threads share memory), which needs the
// Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers on the page and on its
// workers' scripts. An answer from the cache is built anew with those headers, so the isolation
// holds offline as well. Files outside the list (the test scripts) go to the network as usual.
//
// The build (cmake/web/finish_site.py) fills in the version and the list.
'use strict';
const kVersion = '@BB_VERSION@';
const kFiles = @BB_FILES@;
const kCache = 'bubblebloom-' + kVersion;
const kBase = new URL('./', self.location).pathname;

self.addEventListener('install', (event) => {
  // Asked anew from the server (which answers "not modified" for what the page just fetched),
  // so the cache never holds a file of another build.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, {cache: 'no-cache'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith('bubblebloom-') && key !== kCache).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

// The same body with the isolation headers. The cached body is already decoded, so the
// encoding and length of the server's answer no longer apply.
function isolated(response) {
  if (response.type === 'opaque' || response.type === 'error') return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.pathname.startsWith(kBase)) return;
  // The page's address carries its settings (?data=…); the file is the same.
  let file = url.pathname.substring(kBase.length);
  if (file === '') file = 'index.html';
  if (!kFiles.includes(file)) return;
  event.respondWith(caches.open(kCache)
    .then((cache) => cache.match(file))
    .then((hit) => hit || fetch(request))
    .then(isolated));
});
