// The page that installs and plays offline: its app manifest, the service worker that keeps
// one build's files, play with the server gone, and a rebuilt page reaching the player. Each
// part serves its own copy of the served page on an origin of its own, so that it can stop the
// server and change files; a rebuild is one changed file, stamped by the same step as
// scripts/web's. Last, the addresses scripts/web --serve serves on.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, statSync, utimesSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import {
  ENGINE, PAGE_URL, WHOLE, clickAt, close, onTitle, openPage, page, pageFor, problems, sameAsDesktop, shopShown, shown,
  textOf, until, waitFor,
} from './lib.mjs';

const here = path.dirname(new globalThis.URL(import.meta.url).pathname);
const root = path.resolve(here, '../..');
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.ttf': 'font/ttf', '.webmanifest': 'application/manifest+json',
};
const DATA = 'quolt-defense.data';
const servers = [];

// The page's files, as the service worker lists them.
const filesOf = (dir) => Object.keys(JSON.parse(/^const FILES = (\{[^}]*\});$/m.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1]));

// A copy of the served page in a folder of its own, served on 127.0.0.1 with validators, every
// answer logged: [file, status]. By default an ETag, which the browser's cache asks about before
// it uses a copy; with dates, each file's Last-Modified (a week ago for the copied files) and no
// ETag, as scripts/web --serve answers, which lets the browser take its copy as current for
// hours without asking.
async function serveCopy({ dates = false } = {}) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'quolt-offline-'));
  const worker = await (await fetch(new URL('sw.js', PAGE_URL))).text();
  writeFileSync(path.join(dir, 'sw.js'), worker);
  for (const name of filesOf(dir)) {
    const response = await fetch(new URL(name, PAGE_URL));
    assert.ok(response.ok, `${name}: HTTP ${response.status}`);
    writeFileSync(path.join(dir, name), Buffer.from(await response.arrayBuffer()));
  }
  const weekAgo = new Date(Date.now() - 7 * 86400e3);
  for (const name of ['sw.js', ...filesOf(dir)]) utimesSync(path.join(dir, name), weekAgo, weekAgo);
  const log = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) || 'index.html';
    let body;
    try {
      if (name.includes('/')) throw new Error('outside the page');
      body = pageFor(request, readFileSync(path.join(dir, name)));
    } catch {
      log.push([name, 404]);
      response.writeHead(404).end();
      return;
    }
    const type = { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' };
    let status, validator;
    if (dates) {
      const modified = new Date(Math.floor(statSync(path.join(dir, name)).mtimeMs / 1000) * 1000);
      const since = Date.parse(request.headers['if-modified-since'] || '');
      status = since >= modified.getTime() ? 304 : 200;
      validator = { 'Last-Modified': modified.toUTCString() };
    } else {
      const etag = `"${sha256(body)}"`;
      status = request.headers['if-none-match'] === etag ? 304 : 200;
      validator = { ETag: etag };
    }
    log.push([name, status]);
    response.writeHead(status, { ...validator, ...type });
    response.end(status === 200 ? body : undefined);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const served = {
    dir, log, url: `http://127.0.0.1:${server.address().port}/`,
    // Stopped as a server that is gone: nothing listens, and no open connection is left.
    stop: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
  servers.push(served);
  return served;
}
const sent = (served, name) => served.log.filter(([n, status]) => n === name && status === 200).length;
// How often the data file (and the page) is sent where the browser keeps copies: once. WebKitGTK's automation
// session keeps no HTTP cache, so there every load of the page the worker does not serve, and
// every fill of a worker's cache, downloads the whole build: the data file as often as the code
// beside it, never on its own.
const once = (served) => (ENGINE === 'webkit' ? sent(served, 'quolt-defense.wasm') : 1);
const answers = (served) => served.log.map(([n, status]) => `${n} ${status}`).join(', ');

// Waits until check() holds, in the test.
async function poll(seconds, what, check) {
  const end = Date.now() + seconds * 1000;
  while (!check()) {
    if (Date.now() > end) assert.fail(`not seen within ${seconds} s: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The page's service worker is active, its cache filled.
const activated = () => until(async () => (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated', undefined, 120);
const cacheNames = () => page.evaluate(() => caches.keys());
// The SHA-256 of each file as the page gets it.
const hashesInPage = (names) =>
  page.evaluate(async (names) => {
    const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of names) out[name] = hex(await crypto.subtle.digest('SHA-256', await (await fetch(name)).arrayBuffer()));
    return out;
  }, names);

// The cover clicked, the title screen shown as the desktop's, and a click leaving it.
async function playTitle(what) {
  (await shown('#cover', 120)).click();
  sameAsDesktop(await waitFor(60, `title screen ${what}`, onTitle), 'title', `title frame ${what}`, WHOLE);
  await clickAt('title');
  await waitFor(60, `playing field ${what}`, shopShown);
}

after(async () => {
  await close();
  for (const served of servers) {
    await served.stop();
    rmSync(served.dir, { recursive: true, force: true });
  }
});

let first;

test('the page installs: its manifest names the game, landscape, a theme colour and icons of 192 and 512 px', async () => {
  first = await serveCopy();
  await openPage({ url: 'about:blank' });
  // Whether the data file was in when the page registered its worker.
  await page.evaluateOnNewDocument(() => {
    // Only pages of a secure context have service workers.
    if (!globalThis.ServiceWorkerContainer) return;
    const register = ServiceWorkerContainer.prototype.register;
    ServiceWorkerContainer.prototype.register = function (...args) {
      globalThis.dataInAtRegister = performance.getEntriesByName(new URL('quolt-defense.data', location.href).href).length > 0;
      return register.apply(this, args);
    };
  });
  await page.goto(first.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const data = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of data.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ ...icon, drawn: `${image.naturalWidth}x${image.naturalHeight}` });
    }
    return { ...data, icons, pageTheme: document.querySelector('meta[name="theme-color"]').content };
  });
  assert.equal(manifest.name, 'Quolt Defense INC.');
  assert.ok(manifest.short_name && manifest.short_name.length <= 15, `short name "${manifest.short_name}"`);
  assert.equal(manifest.orientation, 'landscape');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.equal(manifest.theme_color, manifest.pageTheme);
  assert.deepEqual(manifest.icons.map((i) => [i.sizes, i.drawn, i.type]), [
    ['192x192', '192x192', 'image/png'],
    ['512x512', '512x512', 'image/png'],
  ]);
  await activated();
  // The build just installed is the one being played: nothing to offer.
  assert.equal(await page.$eval('#update', (e) => e.hidden), true, 'a first visit offered its own build as a new version');
  // Only Chromium judges installability; Firefox installs no web apps on the desktop, so it
  // checks the manifest's content above only.
  if (ENGINE === 'chromium') {
    const cdp = await page.createCDPSession();
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  }
});

test('after one visit, with the server gone, the page reloads to the title and a click leaves it', async () => {
  // Registered once the data was in, the worker found it in the browser's cache.
  assert.equal(await page.evaluate(() => globalThis.dataInAtRegister), true, 'the worker was registered before the data was in');
  assert.equal(sent(first, DATA), once(first), `the data file was sent ${sent(first, DATA)} times: ${answers(first)}`);
  assert.equal(sent(first, 'index.html'), once(first), `the page was sent ${sent(first, 'index.html')} times: ${answers(first)}`);
  assert.deepEqual(await cacheNames(), [`quolt-defense-${/^const BUILD = "(\w+)";$/m.exec(readFileSync(path.join(first.dir, 'sw.js'), 'utf8'))[1]}`]);
  await first.stop();
  // The query, which the page reads, is no part of the cached file's name.
  await page.goto(`${first.url}?ground-copy=off`);
  await playTitle('offline');
});

test('a rebuilt page with one changed file replaces the cached one after the offered reload, with no mix of builds', async () => {
  // One game at a time: the last test's tab would take the machine's time.
  await page.close();
  const served = await serveCopy();
  await openPage({ url: served.url });
  await activated();
  const [old] = await cacheNames();
  const code = path.join(served.dir, 'quolt-defense.js');
  const oldCode = readFileSync(code);
  const newCode = Buffer.concat([oldCode, Buffer.from('\nglobalThis.rebuiltPage = true;\n')]);
  writeFileSync(code, newCode);
  execFileSync('/usr/bin/python3', [path.join(root, 'web/stamp-worker.py'), served.dir]);

  // Half-way through an upload, the new worker with the old code: its install fails and
  // keeps nothing, and the page plays on as it was.
  writeFileSync(code, oldCode);
  const asked = served.log.length;
  await page.reload();
  await poll(60, 'the new worker fetching the code', () => served.log.slice(asked).map(([n]) => n).join(' ').match(/sw\.js.* quolt-defense\.js/));
  await until(async () => !(await navigator.serviceWorker.getRegistration()).installing);
  assert.deepEqual(await cacheNames(), [old]);
  assert.equal(await page.$eval('#update', (e) => e.hidden), true);

  writeFileSync(code, newCode);
  await page.reload();
  await shown('#update', 120);
  assert.match(await textOf('#update'), /A new version of the game is ready/);
  // Until the player chooses, the page plays the build it was loaded as.
  assert.equal(await page.evaluate(() => globalThis.rebuiltPage), undefined);
  await Promise.all([page.waitForNavigation(), page.click('#update button')]);

  assert.equal(await page.evaluate(() => globalThis.rebuiltPage), true);
  const names = await cacheNames();
  assert.equal(names.length, 1, `caches ${names}`);
  assert.notEqual(names[0], old);
  // Everything the page gets now comes from the new build's cache alone.
  await served.stop();
  const want = Object.fromEntries(filesOf(served.dir).map((name) => [name, sha256(readFileSync(path.join(served.dir, name)))]));
  assert.deepEqual(await hashesInPage(Object.keys(want)), want);
  await playTitle('after the update');
  // The worker asked the server about the data file again, which had not changed.
  assert.equal(sent(served, DATA), once(served), `the data file was sent ${sent(served, DATA)} times: ${answers(served)}`);
  assert.deepEqual(problems, []);
});

// A rebuild: the page's code written again, changed or not, and the worker stamped again, as
// scripts/web does, an hour after the last (HTTP's dates count whole seconds, and a test's
// rebuilds come within one).
let rebuilds = 0;
function rebuild(served, change) {
  const code = path.join(served.dir, 'quolt-defense.js');
  writeFileSync(code, Buffer.concat([readFileSync(code), Buffer.from(change)]));
  execFileSync('/usr/bin/python3', [path.join(root, 'web/stamp-worker.py'), served.dir]);
  rebuilds += 1;
  const later = new Date(Date.now() - 7 * 86400e3 + rebuilds * 3600e3);
  for (const name of ['quolt-defense.js', 'sw.js']) utimesSync(path.join(served.dir, name), later, later);
}

test('served with dates, a rebuild with no change offers nothing, and one with a change offers the new version', async () => {
  await page.close();
  const served = await serveCopy({ dates: true });
  await openPage({ url: served.url });
  await activated();
  const [old] = await cacheNames();

  rebuild(served, '');
  const asked = served.log.length;
  await page.reload();
  // The page has asked for the worker again, and the browser found it the same.
  await poll(60, 'the page asking for its worker', () => served.log.slice(asked).some(([n]) => n === 'sw.js'));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const registration = await page.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return { installing: !!r.installing, waiting: !!r.waiting };
  });
  assert.deepEqual(registration, { installing: false, waiting: false }, 'the same build was installed again');
  assert.equal(await page.$eval('#update', (e) => e.hidden), true, 'the same build was offered as a new version');
  assert.deepEqual(await cacheNames(), [old]);

  // The browser's own copies of the old files are still current by their dates: the worker
  // must ask the server, or it meets the old code and refuses the new build.
  rebuild(served, '\nglobalThis.rebuiltPage = true;\n');
  await page.reload();
  await shown('#update', 120);
  assert.match(await textOf('#update'), /A new version of the game is ready/);
});

test('a page whose data file comes from another build refuses it and asks for a reload', async () => {
  await page.close();
  const served = await serveCopy();
  const data = path.join(served.dir, DATA);
  const other = readFileSync(data);
  other[other.length >> 1] ^= 1;
  writeFileSync(data, other);
  await openPage({ url: served.url });
  await until(() => /Reload to play the new version/.test(document.getElementById('status').textContent), undefined, 120);
  assert.match(await textOf('#cover'), /Reload to play the new version/);
});

// Needs a network namespace (unshare -rn); the server is the same for every engine.
test('scripts/web --serve serves on 127.0.0.1 alone, and with --lan on the network address it prints', { skip: ENGINE !== 'chromium' && 'once, in the chromium pass' }, () => {
  try {
    execFileSync('unshare', ['-rn', 'bash', path.join(here, 'serve-addresses.sh')], { encoding: 'utf8', stdio: 'pipe' });
  } catch (e) {
    assert.fail(`${e.stdout}${e.stderr}`);
  }
});
