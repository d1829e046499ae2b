// The page's service worker: it keeps one build's files in one cache, so that the game plays
// with the network gone, and never hands out a file of another build (the .js holds the byte
// offsets of its own .data). web/stamp-worker.py writes above these lines the build's BUILD
// (a hash of all its files) and FILES (each file's SHA-256).
const PREFIX = 'quolt-defense-';
const CACHE = PREFIX + BUILD;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The address the page was opened at, which the browser keeps its copy of the page under: the
// folder itself, or its index.html, with whatever query.
async function pageAddress() {
  const scope = new URL(self.registration.scope);
  for (const client of await self.clients.matchAll({ type: 'window', includeUncontrolled: true })) {
    const url = new URL(client.url);
    url.hash = '';
    if (url.origin === scope.origin && (url.pathname === scope.pathname || url.pathname === `${scope.pathname}index.html`)) return url.href;
  }
  return 'index.html';
}

// Whole or not at all: every file is fetched and checked against its hash before the first
// one is stored. 'no-cache' asks the server whether the browser's copy is still current, so
// the page and the data file the player has just loaded are not downloaded again, and a stale
// copy is not kept.
async function fill() {
  const page = await pageAddress();
  const results = await Promise.allSettled(
    Object.keys(FILES).map(async (name) => {
      const response = await fetch(name === 'index.html' ? page : name, { cache: 'no-cache' });
      if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
      const body = await response.arrayBuffer();
      if ((await sha256(body)) !== FILES[name]) throw new Error(`${name} is not the one of build ${BUILD}`);
      return [name, new Response(body, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } })];
    }),
  );
  // Given up only once every answer is in: the browser drops its copy of a file whose
  // download was cut off, and would download it whole next time.
  const failed = results.find((result) => result.status === 'rejected');
  if (failed) throw failed.reason;
  const files = results.map((result) => result.value);
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(files.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

// The page asks for the waiting build when the player chooses to reload.
self.addEventListener('message', (event) => {
  if (event.data === 'skip-waiting') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys().then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k)))),
  );
});

// The game's files by their path below the worker's folder, whatever the query
// (?ground-copy=off); the folder itself is index.html. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!Object.hasOwn(FILES, name)) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(name))
      .then((cached) => cached || fetch(event.request)),
  );
});
