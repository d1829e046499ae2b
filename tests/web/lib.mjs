// What every browser test of the page shares: the browser engine to play it in, the page
// opened with its drawing buffer kept, its frames, waits on the game's own frames, the mouse
// and keys as the game must see them, the probes on frames and the comparison with the desktop
// game's frames, and the problems the page reported. A test file imports what it needs and
// opens the page in before(); run.sh runs every *.test.mjs once in each engine.
//
// Environment (run.sh sets it): QUOLT_BROWSER (chromium or firefox), QUOLT_WEB_URL (the served
// page), QUOLT_DESKTOP_SHOTS (the desktop frames of each SDL 1.2 runtime, "RUNTIME=FOLDER"
// joined by colons), QUOLT_WEB_SHOTS (where the page's frames go), PROBE, ASSETS; CHROMIUM and
// FIREFOX (default: chromium and firefox-esr on the PATH).
import puppeteer from 'puppeteer-core';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set`);
  return v;
};
export const ENGINE = process.env.QUOLT_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(ENGINE)) throw new Error(`QUOLT_BROWSER is ${ENGINE}, not chromium or firefox`);
export const PAGE_URL = env('QUOLT_WEB_URL');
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
export const channels = (a, b, region, mask = []) => numbers(probe('channels', a, b, region, mask));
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
    ENGINE === 'firefox'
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
  await page.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
      if (/webgl/.test(type)) attributes = { ...attributes, preserveDrawingBuffer: true };
      return getContext.call(this, type, attributes);
    };
  });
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

// Takes frames until check(frame) holds; the page's pace follows the machine's, so states
// are waited for, never assumed after a fixed time. Returns the frame that showed it.
export async function waitFor(seconds, what, check) {
  const end = Date.now() + seconds * 1000;
  let last = '';
  for (;;) {
    const f = await frame(what.replace(/\W+/g, '-'));
    try {
      if (check(f)) return f;
    } catch (e) {
      last = `: ${e.message}`;
    }
    if (Date.now() > end) assert.fail(`not seen within ${seconds} s: ${what} (last frame ${f}${last})`);
    await settle(2);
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
