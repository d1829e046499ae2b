// What every browser test of the page shares: the browser engine to play it in, the page
// opened with its drawing buffer kept, its frames, waits on the game's own frames, the mouse
// and keys as the game must see them, the probes on frames and the comparison with the desktop
// game's frames, and the problems the page reported. A test file imports what it needs and
// opens the page in before(); run.sh runs every *.test.mjs once in each engine.
//
// Environment (run.sh sets it): QUOLT_BROWSER (chromium, firefox or webkit), QUOLT_WEB_URL
// (the served page), QUOLT_DESKTOP_SHOTS (the desktop frames of each SDL 1.2 runtime,
// "RUNTIME=FOLDER" joined by colons), QUOLT_WEB_SHOTS (where the page's frames go), PROBE,
// ASSETS; CHROMIUM, FIREFOX and WEBKIT (default: chromium and firefox-esr on the PATH, and the
// MiniBrowser of Debian's libwebkit2gtk-4.1-0), WEBKIT_DRIVER (default: WebKitWebDriver on
// the PATH, Debian's webkit2gtk-driver).
//
// Chromium and Firefox are driven by puppeteer-core; WebKit, whose GTK port has no such
// protocol, over WebDriver classic by the page below that answers the same calls.
import puppeteer from 'puppeteer-core';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set`);
  return v;
};
export const ENGINE = process.env.QUOLT_BROWSER || 'chromium';
if (!['chromium', 'firefox', 'webkit'].includes(ENGINE)) throw new Error(`QUOLT_BROWSER is ${ENGINE}, not chromium, firefox or webkit`);
// Why a test cannot run in this engine, for node's skip, or false.
export const NO_TOUCH = ENGINE === 'webkit' && "WebKitGTK's WebDriver has no touch";
export const DESKTOPS = env('QUOLT_DESKTOP_SHOTS')
  .split(':')
  .map((d) => d.split('='))
  .map(([runtime, dir]) => ({ runtime, dir }));
const PROBE = env('PROBE');
const IMG = path.join(env('ASSETS'), 'img');
const here = path.dirname(new globalThis.URL(import.meta.url).pathname);
// Each test file keeps its frames in a folder of its own, named after it.
const SHOTS = path.join(env('QUOLT_WEB_SHOTS'), path.basename(process.argv[1] || 'page', '.test.mjs'));

// The mouse points of points.txt, which native-frames.sh moves the desktop mouse to.
export const POINTS = Object.fromEntries(
  readFileSync(path.join(here, 'points.txt'), 'utf8')
    .split('\n')
    .filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => l.trim().split(/\s+/))
    .map(([name, col, row]) => [name, { col: Number(col), row: Number(row) }]),
);

// Regions in drawing coordinates (x y w h, y up), as the probe names them for every test.
export const { WHOLE, SHOP, PAUSE, COUNTER, TOWER, BEAMS, GRASS_BELOW, GRASS_ABOVE, GRASS_RIGHT } = Object.fromEntries(
  execFileSync(PROBE, ['regions'], { encoding: 'utf8' })
    .trim()
    .split('\n')
    .map((l) => l.match(/^(\w+)="(.*)"$/))
    .map(([, name, region]) => [name, region.split(' ').map(Number)]),
);

export const probe = (...args) => execFileSync(PROBE, args.flat().map(String), { encoding: 'utf8' }).trim();
export const numbers = (s) => s.split(/\s+/).map(Number);
export const img = (name) => path.join(IMG, name);
// check(frame, runtime) for the desktop frame NAME of each runtime.
export const eachDesktop = (name, check) => DESKTOPS.forEach((d) => check(path.join(d.dir, `${name}.png`), d.runtime));

export const matchOf = (f, image, region) => Number(probe('match', f, img(image), region));
export const money = (f) => probe('money', f, img('Numbers_320x64.png'), img('MoneyPanel_512x256.png'));
export const onTitle = (f) => matchOf(f, 'TitleScreen.jpg', WHOLE) < 40;
export const shopShown = (f) => matchOf(f, 'WeaponPanel_128x256.png', SHOP) < 40;
export const pauseShown = (f) => matchOf(f, 'PauseButton_64.png', PAUSE) < 40;
export const pauseGone = (f) => matchOf(f, 'PauseButton_64.png', PAUSE) > 40;
// The probe's verdict on frames: null where they match, else what differs (see shotprobe).
function verdict(...args) {
  try {
    execFileSync(PROBE, args.flat().map(String), { encoding: 'utf8' });
    return null;
  } catch (e) {
    if (e.status === 1) return e.stdout.trim();
    throw e;
  }
}
// A walking grunt's score (see shotprobe grunt), as native-frames.sh waits for it.
export const GRUNT = 24;
// The region of frame F matches the desktop frame NAME of every runtime: no 8 x 8 tile and no
// more pixels off than the region allows between renderers (see shotprobe alike); with MASK,
// an asset image, only where it is opaque (sprites over the ground, whose sand patches differ
// from one game to the next).
export function sameAsDesktop(f, name, what, region, mask) {
  eachDesktop(name, (desktop, runtime) => {
    const d = verdict('alike', desktop, f, region, mask ? img(mask) : []);
    assert.ok(!d, `the ${what} of ${f} differs from the desktop's (${runtime}): ${d}`);
  });
}
// Frame F, taken after BEFORE with the mouse held on the point 'aim' of points.txt since the
// frame number of heldFrame() before it, shows the beams of the desktop frame 'beams' of every
// runtime, held at that frame too: each where the desktop's is, as far apart and in the same
// colours.
export function sameBeamsAsDesktop(before, f) {
  eachDesktop('beams', (desktop, runtime) => {
    const d = verdict('samebeams', desktop.replace(/beams\.png$/, 'before-beams.png'), desktop, before, f, BEAMS);
    assert.ok(!d, `the beams of ${f} differ from the desktop's (${runtime}): ${d}`);
  });
}
// The frame after which native-frames.sh held the desktop game, counted from the one that
// handled the press that fires the beams.
export const heldFrame = () => {
  const [frames, ...others] = new Set(DESKTOPS.map((d) => readFileSync(path.join(d.dir, 'beams.frame'), 'utf8').trim()));
  assert.equal(others.length, 0, 'the desktop frames were held at different frames');
  return Number(frames);
};
function onPath(name, variable) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir || '.', name);
    try {
      accessSync(p, constants.X_OK);
      return p;
    } catch {}
  }
  throw new Error(`no ${name} on the PATH (Debian package ${name})`);
}

// Chromium's sandbox refuses to start as root, and only there is it turned off.
const asRoot = process.getuid?.() === 0;
const CHROMIUM_ARGS = [
  // This machine's network is closed: no background fetches, updates or sync.
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
  // Software WebGL: SwiftShader through ANGLE.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ...(asRoot ? ['--no-sandbox'] : []),
];
// Headless Firefox offers WebGL 2 on Mesa's software renderer only through EGL and with
// WebGL forced on (either alone leaves it off), and without a sound device its AudioContext
// runs only on the mock one.
const FIREFOX_PREFS = {
  'webgl.force-enabled': true,
  'media.cubeb.force_mock_context': true,
};

export let browser;
export let page;
// Uncaught exceptions, console errors and failed requests of the page, as they came.
export const problems = [];
let shotN = 0;

// Starts the engine of QUOLT_BROWSER; Firefox with the prefs firefoxPrefs besides its own.
export async function launch({ firefoxPrefs = {} } = {}) {
  browser =
    ENGINE === 'webkit'
      ? await launchWebKit()
      : ENGINE === 'firefox'
      ? await puppeteer.launch({
          browser: 'firefox',
          executablePath: onPath('firefox-esr', 'FIREFOX'),
          headless: true,
          extraPrefsFirefox: { ...FIREFOX_PREFS, ...firefoxPrefs },
          env: { ...process.env, MOZ_WEBGL_FORCE_EGL: '1' },
        })
      : await puppeteer.launch({ browser: 'chrome', executablePath: onPath('chromium', 'CHROMIUM'), headless: true, args: CHROMIUM_ARGS });
  return browser;
}

// WebKit: WebKitGTK's MiniBrowser in automation mode on a private virtual X server of its own,
// driven over WebDriver classic by WebKitWebDriver, one session a test file. Every call to the
// driver has a time limit far beyond what an answer needs; a call that gets none ends the
// browser's processes by their pids and fails with what hung, and every later call fails at
// once with the same message.
const WEBKIT_CALL_S = 120;
const WEBKIT_LOAD_S = 300;
const KEYS = {
  Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Backspace: '\uE003', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};
const keyOf = (key) => KEYS[key] ?? (key === 'Space' ? ' ' : key);

// The processes below PID, children first, from the parent links of /proc.
function descendants(pid) {
  const children = new Map();
  for (const name of readdirSync('/proc').filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      children.set(parent, [...(children.get(parent) || []), Number(name)]);
    } catch {}
  }
  const below = (p) => (children.get(p) || []).flatMap((c) => [...below(c), c]);
  return below(pid);
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// The tests' own server in front of the page for WebKit: it hands the page on as served, with
// the scripts of pageFor in each page navigated to, notes every answer of 400 and more for
// the open pages, and takes the problems the pages report (/problem).
let collector;
const openPages = () => (ENGINE === 'webkit' && browser?.pages) || [];
async function servedThrough(upstream) {
  const server = http.createServer((request, response) => {
    if (request.url === '/problem') {
      let body = '';
      request.on('data', (d) => (body += d));
      request.on('end', () => {
        response.writeHead(204, { 'Access-Control-Allow-Origin': '*' }).end();
        try {
          const { kind, text, url } = JSON.parse(body);
          for (const p of openPages()) p.emit(kind, text, url);
        } catch {}
      });
      return;
    }
    const target = new URL(request.url, upstream);
    const forward = http.request(target, { method: request.method, headers: { ...request.headers, host: target.host } }, (answer) => {
      const asked = new URL(request.url, collector).href;
      if (answer.statusCode >= 400) for (const p of openPages()) p.emit('response', answer.statusCode, asked);
      const chunks = [];
      answer.on('data', (c) => chunks.push(c));
      answer.on('end', () => {
        const body = Buffer.concat(chunks);
        const sent = answer.statusCode === 200 ? pageFor(request, body) : body;
        const headers = { ...answer.headers };
        if (sent !== body) {
          // A page with the test's scripts in it is no copy of the served file.
          for (const h of ['etag', 'last-modified', 'content-length']) delete headers[h];
          headers['cache-control'] = 'no-store';
        }
        response.writeHead(answer.statusCode, headers).end(sent);
      });
    });
    forward.on('error', () => response.writeHead(502).end());
    request.pipe(forward);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.unref();
  collector = `http://127.0.0.1:${server.address().port}/`;
  return collector;
}

// Run in the page before its scripts: the game's WebGL canvas keeps its drawing buffer from one
// frame to the next, so that a frame can be read back.
function keepDrawingBuffer() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = { ...attributes, preserveDrawingBuffer: true };
    return getContext.call(this, type, attributes);
  };
}

// What every page gets first in WebKit: its problems reported to the tests' server, as
// puppeteer's page events give them in the other engines. hooksSource puts the canvas's drawing
// buffer kept before them, for the pages the tests' server did not serve (see loaded()).
function webkitHooks(collectorUrl) {
  if (window.quoltHooked) return;
  window.quoltHooked = true;
  const report = (kind, text) => navigator.sendBeacon(collectorUrl + 'problem', JSON.stringify({ kind, text, url: location.href }));
  addEventListener('error', (e) => report('pageerror', e.error?.message ?? e.message));
  addEventListener('unhandledrejection', (e) => report('pageerror', String(e.reason?.message ?? e.reason)));
  const error = console.error;
  console.error = function (...args) {
    report('console', args.map(String).join(' '));
    return error.apply(this, args);
  };
}
const hooksSource = () => `(${keepDrawingBuffer})(); (${webkitHooks})(${JSON.stringify(collector)});`;

// The body a test's server sends for REQUEST, whose file holds BODY. WebDriver classic runs no
// script before a page's own, so in WebKit a page navigated to (not the service worker's
// fetch of the same file, whose hash it checks) gets the open page's scripts at the top of its
// head: the hooks above, then those of evaluateOnNewDocument. Unchanged in the other engines.
export function pageFor(request, body) {
  const navigated = request.headers['sec-fetch-mode'] === 'navigate' || /^text\/html/.test(request.headers.accept || '');
  const html = body.subarray(0, 512).toString('latin1');
  if (ENGINE !== 'webkit' || !navigated || !/^\s*<!doctype html/i.test(html)) return body;
  const scripts = [hooksSource(), ...(browser?.navigating?.inits || [])].join('\n');
  const text = body.toString('utf8');
  const at = /<meta charset[^>]*>/i.exec(text) || /<head[^>]*>/i.exec(text);
  const end = at ? at.index + at[0].length : 0;
  return Buffer.from(`${text.slice(0, end)}\n<script>${scripts}</script>${text.slice(end)}`);
}

class TimeoutError extends Error {
  name = 'TimeoutError';
}

class WebKitBrowser {
  constructor(base, processes) {
    this.base = base;
    this.processes = processes; // the driver and the X server, with the browser below the driver
    this.queue = Promise.resolve();
    this.ended = null;
    this.pages = [];
    this.window = null; // the window the driver's commands go to
    this.navigating = null; // the page whose navigation the tests' server answers
  }

  // One call to the driver at a time, in the order asked.
  call(method, where, body, seconds = WEBKIT_CALL_S, about = '') {
    const result = this.queue.then(() => this.send(method, where, body, seconds, about));
    this.queue = result.catch(() => {});
    return result;
  }

  async send(method, where, body, seconds, about) {
    if (this.ended) throw new Error(this.ended);
    const what = `${method} ${where.replace('/session/$', '')}${about && ` (${about.slice(0, 200).replace(/\s+/g, ' ')})`}`;
    let answer;
    try {
      const response = await fetch(`${this.base}${where.replace('$', this.session)}`, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
        signal: AbortSignal.timeout(seconds * 1000),
      });
      answer = await response.json();
    } catch (e) {
      if (e.name !== 'TimeoutError') throw e;
      this.kill();
      this.ended = `WebKit hung: no answer to ${what} within ${seconds} s; its processes were ended`;
      throw new Error(this.ended);
    }
    if (answer.value?.error) throw new Error(`WebKit: ${answer.value.error}: ${answer.value.message} (${what})`);
    return answer.value;
  }

  kill() {
    const [driver, ...rest] = this.processes;
    for (const pid of [...descendants(driver.pid), driver.pid, ...rest.map((p) => p.pid)]) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {}
    }
  }

  async use(handle) {
    if (this.window === handle) return;
    await this.call('POST', '/session/$/window', { handle });
    this.window = handle;
  }

  async newPage() {
    const idle = this.pages.find((p) => p.closed);
    let handle;
    if (idle) handle = idle.handle;
    else if (this.pages.length === 0) handle = await this.call('GET', '/session/$/window');
    else handle = (await this.call('POST', '/session/$/window/new', { type: 'tab' })).handle;
    if (idle) this.pages.splice(this.pages.indexOf(idle), 1);
    const page = new WebKitPage(this, handle);
    this.pages.push(page);
    return page;
  }

  async close() {
    if (!this.ended) await this.call('DELETE', '/session/$').catch(() => {});
    this.ended = this.ended || 'WebKit was closed';
    this.kill();
    await Promise.all(this.processes.map((p) => (p.exitCode === null && p.signalCode === null ? new Promise((r) => p.once('exit', r)) : null)));
  }
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.inits = [];
    this.handlers = {};
    this.closed = false;
    this.at = { x: 0, y: 0 };
    const pointer = (actions) =>
      this.act([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }]);
    this.mouse = {
      move: async (x, y, { steps = 1 } = {}) => {
        const from = this.at;
        const moves = [];
        for (let i = 1; i <= steps; ++i) {
          moves.push({
            type: 'pointerMove', duration: 0, origin: 'viewport',
            x: Math.floor(from.x + ((x - from.x) * i) / steps), y: Math.floor(from.y + ((y - from.y) * i) / steps),
          });
        }
        this.at = { x, y };
        await pointer(moves);
      },
      down: () => pointer([{ type: 'pointerDown', button: 0 }]),
      up: () => pointer([{ type: 'pointerUp', button: 0 }]),
      click: async (x, y, { button = 'left' } = {}) => {
        const b = { left: 0, middle: 1, right: 2 }[button];
        await this.mouse.move(x, y);
        await pointer([{ type: 'pointerDown', button: b }, { type: 'pointerUp', button: b }]);
      },
    };
    const keys = (actions) => this.act([{ type: 'key', id: 'keyboard', actions }]);
    this.keyboard = {
      down: (key) => keys([{ type: 'keyDown', value: keyOf(key) }]),
      up: (key) => keys([{ type: 'keyUp', value: keyOf(key) }]),
      press: (key) => keys([{ type: 'keyDown', value: keyOf(key) }, { type: 'keyUp', value: keyOf(key) }]),
    };
    this.touchscreen = new Proxy({}, { get: () => () => Promise.reject(new Error(NO_TOUCH)) });
  }

  async call(method, where, body, seconds, about) {
    await this.browser.use(this.handle);
    return this.browser.call(method, where, body, seconds, about);
  }

  act(actions) {
    return this.call('POST', '/session/$/actions', { actions }, WEBKIT_CALL_S, JSON.stringify(actions));
  }

  on(kind, handler) {
    (this.handlers[kind] ||= []).push(handler);
  }

  // A problem the page or the tests' server reported, handed to the handlers as puppeteer's
  // events are: pageerror an Error, console a message, response an answer.
  emit(kind, text, url) {
    const event = {
      pageerror: () => ({ message: text }),
      console: () => ({ type: () => 'error', text: () => text, location: () => ({ url }) }),
      response: () => ({ status: () => text, url: () => url }),
    }[kind];
    if (event) for (const handler of this.handlers[kind] || []) handler(event());
  }

  // FN with ARGS, or a script of its own (a string), as puppeteer takes either.
  async evaluateOnNewDocument(fn, ...args) {
    this.inits.push(typeof fn === 'string' ? `${fn};` : `(${fn})(...${JSON.stringify(args)});`);
  }

  // FN run in the page with ARGS (JSON values), awaited there; its value, undefined kept.
  async evaluate(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      const fail = (e) => done({ error: String(e && e.message || e) });
      try { Promise.resolve((${fn}).apply(null, arguments[0])).then((v) => done(v === undefined ? {} : { value: v }), fail); } catch (e) { fail(e); }`;
    const answer = await this.call('POST', '/session/$/execute/async', { script, args: [args] }, WEBKIT_CALL_S, String(fn));
    if (answer.error !== undefined) throw new Error(`${answer.error} (in ${String(fn).slice(0, 160)})`);
    return answer.value;
  }

  // Polls FN in the page until it gives a true value, which the handle returned holds.
  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return { jsonValue: async () => value };
      if (Date.now() > end) throw new TimeoutError(`waiting for ${String(fn).slice(0, 160)} failed: ${timeout} ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  element(selector) {
    const page = this;
    const box = () =>
      page.evaluate((s) => {
        const e = document.querySelector(s);
        if (!e) return null;
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 ? { x: r.left, y: r.top, width: r.width, height: r.height } : null;
      }, selector);
    return {
      boundingBox: box,
      async click() {
        const b = await box();
        if (!b) throw new Error(`no ${selector} shown to click`);
        await page.mouse.move(Math.round(b.x + b.width / 2), Math.round(b.y + b.height / 2));
        await page.mouse.down();
        await page.mouse.up();
      },
    };
  }

  // The element SELECTOR once it shows (visible) or is gone or hidden (hidden), as puppeteer
  // judges it: a box of some size, and not visibility: hidden.
  async waitForSelector(selector, { visible = false, hidden = false, timeout = 30000 } = {}) {
    const state = (s) => {
      const e = document.querySelector(s);
      if (!e) return 'none';
      const r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden' ? 'shown' : 'hidden';
    };
    const want = hidden ? ['none', 'hidden'] : visible ? ['shown'] : ['shown', 'hidden'];
    await this.waitForFunction(`(s) => ${JSON.stringify(want)}.includes((${state})(s))`, { timeout }, selector)
      .catch(async (e) => {
        if (e.name !== 'TimeoutError') throw e;
        const text = await this.evaluate((s) => document.querySelector(s)?.innerText.slice(0, 200), selector).catch(() => undefined);
        e.message = `waiting for ${selector} to be ${want.join(' or ')} failed: ${timeout} ms exceeded${text ? ` (it says "${text.trim()}")` : ''}`;
        throw e;
      });
    return hidden ? null : this.element(selector);
  }

  async $(selector) {
    return (await this.evaluate((s) => !!document.querySelector(s), selector)) ? this.element(selector) : null;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(s, ...a) => (${fn})(document.querySelector(s), ...a)`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(s, ...a) => (${fn})([...document.querySelectorAll(s)], ...a)`, selector, ...args);
  }

  click(selector) {
    return this.element(selector).click();
  }

  // A page the tests' server did not serve (the service worker's copy, about:blank, a file)
  // got no scripts before its own: it gets the hooks now, the game making its context only at
  // the cover's click.
  async loaded() {
    this.browser.navigating = null;
    await this.evaluate(new Function(`if (!window.quoltHooked) { ${hooksSource()} }`));
  }

  async goto(url) {
    this.browser.navigating = this;
    await this.call('POST', '/session/$/url', { url }, WEBKIT_LOAD_S, url);
    await this.loaded();
  }

  async reload() {
    this.browser.navigating = this;
    await this.call('POST', '/session/$/refresh', {}, WEBKIT_LOAD_S);
    await this.loaded();
  }

  // Waits for the next document to be loaded in place of the one shown now.
  async waitForNavigation({ timeout = 30000 } = {}) {
    const mark = `quolt${Math.random()}`;
    await this.evaluate((m) => (window.quoltDocument = m), mark);
    this.browser.navigating = this;
    await this.waitForFunction((m) => window.quoltDocument !== m && document.readyState === 'complete', { timeout }, mark);
    await this.loaded();
  }

  // The window at WIDTH x HEIGHT CSS pixels of viewport: the browser window around it sized
  // so, the difference between the two measured.
  async setViewport({ width, height }) {
    for (let attempt = 0; attempt < 3; ++attempt) {
      const [w, h, ow, oh] = await this.evaluate(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
      if (w === width && h === height) return;
      await this.call('POST', '/session/$/window/rect', { width: width + ow - w, height: height + oh - h });
      await this.waitForFunction(([w0, h0]) => innerWidth !== w0 || innerHeight !== h0, { timeout: 10000 }, [w, h]).catch(() => {});
    }
    const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
    if (w !== width || h !== height) throw new Error(`WebKit's viewport is ${w} x ${h}, not ${width} x ${height}`);
  }

  // The last window of a session cannot close without ending it: it is left blank for the
  // next newPage.
  async close() {
    if (this.browser.pages.filter((p) => !p.closed).length > 1) {
      await this.call('DELETE', '/session/$/window');
      this.browser.window = null;
      this.browser.pages.splice(this.browser.pages.indexOf(this), 1);
    } else {
      await this.call('POST', '/session/$/url', { url: 'about:blank' }, WEBKIT_LOAD_S);
    }
    this.closed = true;
    this.handlers = {};
  }

  createCDPSession() {
    throw new Error('no DevTools protocol in WebKit');
  }
}

async function launchWebKit() {
  const webkit = process.env.WEBKIT || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
  const driverPath = onPath('WebKitWebDriver', 'WEBKIT_DRIVER');
  accessSync(webkit, constants.X_OK);
  // -displayfd: a free display, with no race with other servers starting. The screen holds
  // the largest window a test asks for.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2800x1800x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(out.trim());
    });
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  const port = await freePort();
  const driver = spawn(driverPath, [`--port=${port}`, '--replace-on-new-session'], {
    env: { ...process.env, DISPLAY: `:${display}` },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const driverLog = [];
  driver.stderr.on('data', (d) => driverLog.push(String(d)));
  const wk = new WebKitBrowser(`http://127.0.0.1:${port}`, [driver, xvfb]);
  // A test file that ends without closing it leaves no browser behind.
  process.once('exit', () => wk.kill());
  const end = Date.now() + WEBKIT_LOAD_S * 1000;
  for (;;) {
    try {
      await fetch(`${wk.base}/status`, { signal: AbortSignal.timeout(5000) });
      break;
    } catch {
      if (Date.now() > end || driver.exitCode !== null) {
        wk.kill();
        throw new Error(`WebKitWebDriver did not start: ${driverLog.join('').slice(-2000)}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  try {
    const { sessionId } = await wk.call('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: webkit, args: ['--automation'] } } },
    }, WEBKIT_LOAD_S);
    wk.session = sessionId;
    await wk.call('POST', '/session/$/timeouts', { script: (WEBKIT_CALL_S - 10) * 1000, pageLoad: (WEBKIT_LOAD_S - 10) * 1000 });
  } catch (e) {
    await wk.close();
    throw e;
  }
  return wk;
}

// In WebKit the page is opened through the tests' own server in front of it (see pageFor).
export const PAGE_URL = ENGINE === 'webkit' ? await servedThrough(env('QUOLT_WEB_URL')) : env('QUOLT_WEB_URL');

// Opens URL (the page by default) in a new tab of VIEWPORT (puppeteer's viewport: width,
// height, deviceScaleFactor, isMobile, hasTouch), with the canvas's drawing buffer kept from
// one frame to the next so that it can be read, and its problems collected. Launches the
// engine first if need be, with firefoxPrefs (see launch()). INIT, a function, runs in the page
// before any of its scripts. The tab becomes the one the helpers here play.
export async function openPage({
  url = PAGE_URL,
  viewport = { width: 1600, height: 1000, deviceScaleFactor: 1 },
  firefoxPrefs,
  init,
} = {}) {
  mkdirSync(SHOTS, { recursive: true });
  if (!browser) await launch({ firefoxPrefs });
  page = await browser.newPage();
  await page.setViewport(viewport);
  if (init) await page.evaluateOnNewDocument(init);
  await page.evaluateOnNewDocument(keepDrawingBuffer);
  page.on('pageerror', (e) => problems.push(`uncaught exception: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error: ${m.text()} (${m.location().url})`);
  });
  page.on('response', (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()} for ${r.url()}`);
  });
  await page.goto(url);
  return page;
}

export async function close() {
  await browser?.close();
  browser = undefined;
}

// The canvas's drawing buffer, 1024 x 768 whatever size the page shows it at, as a PNG file.
// A read between two frames of the main loop holds the last whole frame.
export async function frame(name) {
  return keep(name, await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png')));
}
// The canvas's PNG data URL as the next numbered frame NAME.
function keep(name, url) {
  shotN += 1;
  const file = path.join(SHOTS, `${String(shotN).padStart(3, '0')}-${name}.png`);
  writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  return file;
}
// Presses the mouse button and returns, as a PNG file, the frame FRAMES frames after the one
// that handled the press (that one counted), read before the next frame runs. The game's frames
// step its play by a fixed time, so this is the moment of the play the desktop game is held at.
export async function frameAfterPress(name, frames) {
  await page.evaluate((k) => {
    window.quoltHeld = new Promise((done) => {
      let n = -1;
      addEventListener('mousedown', () => (n = 0), { capture: true, once: true });
      const paced = Module.onFramePaced;
      Module.onFramePaced = (reading) => {
        paced?.(reading);
        if (n < 0 || ++n !== k) return;
        Module.onFramePaced = paced;
        done(document.getElementById('canvas').toDataURL('image/png'));
      };
    });
  }, frames);
  await mouseDown();
  return keep(name, await page.evaluate(() => window.quoltHeld));
}

// Waits until fn(arg), run in the page, is true.
export async function until(fn, arg, seconds = 30) {
  try {
    await page.waitForFunction(fn, { timeout: seconds * 1000 }, arg);
  } catch (e) {
    if (e.name !== 'TimeoutError') throw e;
    assert.fail(`not true within ${seconds} s: ${fn}${arg === undefined ? '' : ` for ${JSON.stringify(arg)}`}`);
  }
}

// Waits until the game's main loop has run a few more frames, so that input sent before
// has been handled and drawn.
export async function settle(frames = 3) {
  const now = await page.evaluate(() => Browser.mainLoop.currentFrameNumber);
  await until((n) => Browser.mainLoop.currentFrameNumber >= n, now + frames);
}

// Takes a frame every EVERY steps of the game until check(frame) holds, and returns the frame
// that showed it. The page's pace follows the machine's, so states are waited for, never
// assumed after a fixed time: the wait ends once SECONDS have passed both by the clock and in
// the game's own steps (50 a second), which a loaded machine makes fewer of, or, for a game
// that stopped running, once five times as long has passed by the clock.
const STEPS_A_SECOND = 50;
export async function waitFor(seconds, what, check, every = 2) {
  const step = () => page.evaluate(() => Browser.mainLoop.currentFrameNumber);
  const from = await step();
  const start = Date.now();
  let last = '';
  for (;;) {
    const f = await frame(what.replace(/\W+/g, '-'));
    try {
      if (check(f)) return f;
    } catch (e) {
      last = `: ${e.message}`;
    }
    const steps = (await step()) - from;
    const clock = (Date.now() - start) / 1000;
    if ((steps > seconds * STEPS_A_SECOND && clock > seconds) || clock > 5 * seconds)
      assert.fail(`not seen within ${seconds} s of play (${steps} steps in ${clock.toFixed(0)} s): ${what} (last frame ${f}${last})`);
    await settle(every);
  }
}

// The canvas's box in CSS pixels of the viewport.
export async function canvasBox() {
  return page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

// The viewport point for the mouse point NAME of points.txt. The browser reports the mouse
// in whole CSS pixels, each covering 1024 / (shown width) drawing pixels, and the page must
// hand the game the drawing pixel under the CSS pixel's corner, as a desktop window hands
// over the pixel under the pointer; so the CSS pixel sent is the one whose corner falls in
// the named drawing pixel.
export async function pointOf(name) {
  const p = POINTS[name];
  assert.ok(p, `no point ${name}`);
  const box = await canvasBox();
  const css = (pixel, start, shown, drawn) => {
    const at = Math.ceil(start + (pixel * shown) / drawn - 1e-9);
    const back = Math.floor(((at - start) * drawn) / shown + 1e-9);
    assert.equal(back, pixel, `drawing pixel ${pixel} has no CSS pixel of its own at ${shown} px for ${drawn}`);
    return at;
  };
  return { x: css(p.col, box.x, box.width, 1024), y: css(p.row, box.y, box.height, 768) };
}
export async function moveTo(name) {
  const { x, y } = await pointOf(name);
  await page.mouse.move(x, y);
}
export const mouseDown = () => page.mouse.down();
export const mouseUp = () => page.mouse.up();
export async function clickAt(name) {
  await moveTo(name);
  await mouseDown();
  await mouseUp();
}

// A player's start: a click on the cover COVER (its element), then on the title screen. Returns
// the first frame of the playing field.
export async function playFromCover(cover) {
  await cover.click();
  await hidden('#cover');
  await waitFor(60, 'title screen', onTitle);
  await clickAt('title');
  return waitFor(60, 'playing field with the shop panel', shopShown);
}

// A key pressed and released: a single character as itself, or a key name ('Escape',
// 'Enter', 'ArrowLeft'...). WebDriver BiDi knows the space bar only as ' ', and so does
// every engine.
export async function press(key) {
  await page.keyboard.press(key === 'Space' ? ' ' : key);
}

// Waits until the element SELECTOR shows, or is hidden.
export const shown = (selector, seconds = 30) => page.waitForSelector(selector, { visible: true, timeout: seconds * 1000 });
export const hidden = (selector, seconds = 30) => page.waitForSelector(selector, { hidden: true, timeout: seconds * 1000 });
export const textOf = (selector) => page.$eval(selector, (e) => e.innerText);

// The page's sound. mixer(what, arg) reads the page mixer's view of its audio graph
// (Module.mixer of web/library_mixer.js): 'state', 'channels', 'music', 'chunk' (a sound's
// handle by its file). refuseSound(on) holds the page's sound back as a browser's autoplay
// policy does: while on, its audio context is suspended and refuses to resume, and one made
// meanwhile starts suspended; off, the next click, touch or key may resume it.
export const mixer = (what, arg) => page.evaluate((w, a) => Module.mixer[w](a), what, arg);
export const refuseSound = (on) =>
  page.evaluate((refused) => {
    const refusable = (context) => {
      const resume = context.resume.bind(context);
      context.resume = () => (window.soundRefused ? Promise.reject(new DOMException('refused by the test', 'NotAllowedError')) : resume());
      return context;
    };
    if (window.soundRefused === undefined) {
      const Native = window.AudioContext;
      window.AudioContext = function (...args) {
        const context = refusable(new Native(...args));
        if (window.soundRefused) context.suspend();
        return context;
      };
      if (SDL.audioContext) refusable(SDL.audioContext);
    }
    window.soundRefused = refused;
    if (refused && SDL.audioContext) return SDL.audioContext.suspend();
  }, on);
