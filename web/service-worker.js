// The page's files kept in the browser, so that after one visit the page
// opens and plays lessons with no network. The site build (web/make-site.mjs)
// fills in the line below with the build's version and its files; a new
// build is a new worker, which keeps the new files and drops the old.
//
// The page and the files with a content hash in their names come from the
// cache: they open at once, and a school network that is slow or gone does
// not keep them waiting. Meanwhile the page asks for the worker again
// (web/offline.js); when the site was rebuilt, the new worker keeps the new
// build, drops the old, and the open page reloads into it. Anything else
// fetched beside the page (the manifest, keystroke files) comes from the
// network when it can, soon enough, and is kept for when it cannot.
'use strict';

const SITE = { version: 'unbuilt', files: [], pack: null, packed: [] };

const PREFIX = 'workbench-';
const CACHE = PREFIX + SITE.version;
const BESIDE_THE_PAGE = PREFIX + 'beside-the-page';
const HASHED_NAME = /\.[0-9a-f]{10,}\.[A-Za-z0-9]+$/;
const START_PAGE = 'index.html';
// How long a file beside the page may keep the page waiting for the network
// when a copy is kept.
const NETWORK_WAIT_MS = 3000;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Through the HTTP cache: what this visit already loaded is not fetched again.
    await cache.addAll(SITE.files);
    if (SITE.pack) await keepPackedLessons(cache);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE && name !== BESIDE_THE_PAGE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The published lessons arrive in one file (web/make-site.mjs): a line of
// JSON, [[name, size], ...], then the files' bytes in that order; each is
// kept under its own name, as if fetched beside the page.
async function keepPackedLessons(cache) {
  const response = await fetch(SITE.pack);
  if (!response.ok) throw new Error(`${SITE.pack}: ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  const headerEnd = bytes.indexOf(10);
  const entries = JSON.parse(new TextDecoder().decode(bytes.subarray(0, headerEnd)));
  let at = headerEnd + 1;
  for (const [name, size] of entries) {
    if (!SITE.packed.includes(name) || at + size > bytes.length) throw new Error(`${SITE.pack}: a damaged pack`);
    const file = new Response(bytes.slice(at, at + size), { headers: { 'Content-Type': 'text/plain' } });
    await cache.put(new URL(name, self.registration.scope).href, file);
    at += size;
  }
  if (at !== bytes.length) throw new Error(`${SITE.pack}: a damaged pack`);
}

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

async function networkFirst(request, keep) {
  const fromNetwork = fetch(request).then(async (response) => {
    if (response.ok) await (await caches.open(keep)).put(request, response.clone());
    return response;
  });
  const kept = await caches.match(request);
  if (!kept) return fromNetwork;
  const late = new Promise((resolve) => setTimeout(() => resolve(kept), NETWORK_WAIT_MS));
  return Promise.race([fromNetwork.catch(() => kept), late]);
}

async function page(request) {
  return await cachedPage(request.url) || fetch(request);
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
  if (request.mode === 'navigate') event.respondWith(page(request));
  else if (HASHED_NAME.test(url.pathname)) event.respondWith(cacheFirst(request));
  else if (SITE.files.concat(SITE.packed).some((file) => new URL(file, self.registration.scope).href === url.href)) {
    event.respondWith(networkFirst(request, CACHE));
  } else event.respondWith(networkFirst(request, BESIDE_THE_PAGE));
});
