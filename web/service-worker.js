// The page's files kept in the browser, so that after one visit the page
// opens and plays lessons with no network. The site build (web/make-site.mjs)
// fills in the line below with the build's version and its files; a new
// build is a new worker, which keeps the new files and drops the old.
//
// The page itself is asked of the network first, so that a new build is
// taken as soon as it is there, and comes from the cache when there is no
// network. Files with a content hash in their names never change: they come
// from the cache. Anything else fetched beside the page (keystroke files)
// comes from the network when it can and is kept for when it cannot.
'use strict';

const SITE = { version: 'unbuilt', files: [] };

const PREFIX = 'workbench-';
const CACHE = PREFIX + SITE.version;
const BESIDE_THE_PAGE = PREFIX + 'beside-the-page';
const HASHED_NAME = /\.[0-9a-f]{10,}\.[A-Za-z0-9]+$/;
const START_PAGE = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Through the HTTP cache: what this visit already loaded is not fetched again.
    await cache.addAll(SITE.files);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE && name !== BESIDE_THE_PAGE) await caches.delete(name);
    }
    if (self.registration.navigationPreload) await self.registration.navigationPreload.enable();
    await self.clients.claim();
  })());
});

// The cached copy of a page, whatever its query: the address carries the
// workbench's arguments, the page is the same.
async function cachedPage(url) {
  const cache = await caches.open(CACHE);
  const page = new URL(url);
  page.search = '';
  page.hash = '';
  if (page.pathname.endsWith('/')) page.pathname += START_PAGE;
  return await cache.match(page.href) || await caches.match(page.href, { ignoreSearch: true });
}

async function networkFirst(event, keep) {
  try {
    const response = await (event.preloadResponse && await event.preloadResponse) || await fetch(event.request);
    if (keep && response.ok) await (await caches.open(keep)).put(event.request, response.clone());
    return response;
  } catch (error) {
    const kept = event.request.mode === 'navigate' ? await cachedPage(event.request.url)
      : await caches.match(event.request);
    if (kept) return kept;
    throw error;
  }
}

async function cacheFirst(request) {
  const kept = await caches.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await (await caches.open(CACHE)).put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') event.respondWith(networkFirst(event, null));
  else if (HASHED_NAME.test(url.pathname)) event.respondWith(cacheFirst(request));
  else if (SITE.files.some((file) => new URL(file, self.registration.scope).href === url.href)) {
    event.respondWith(networkFirst(event, CACHE));
  } else event.respondWith(networkFirst(event, BESIDE_THE_PAGE));
});
