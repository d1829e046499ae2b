// The browser build played in Debian's headless chromium (software WebGL) through the same
// steps, at the same mouse points, as native-frames.sh plays the desktop game, and each step's
// frame compared with the desktop game's. Run by run.sh, which builds the page, serves it and
// takes the desktop frames first.
//
// Environment: QUOLT_WEB_URL (the served page), QUOLT_DESKTOP_SHOTS (the desktop frames of
// each SDL 1.2 runtime, "RUNTIME=FOLDER" joined by colons),
// QUOLT_WEB_SHOTS (where the page's frames go), PROBE, ASSETS; CHROMIUM (default: chromium on
// the PATH).
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`${name} is not set`);
  return v;
};
const PAGE_URL = env('QUOLT_WEB_URL');
const DESKTOPS = env('QUOLT_DESKTOP_SHOTS')
  .split(':')
  .map((d) => d.split('='))
  .map(([runtime, dir]) => ({ runtime, dir }));
const SHOTS = env('QUOLT_WEB_SHOTS');
const PROBE = env('PROBE');
const IMG = path.join(env('ASSETS'), 'img');
const here = path.dirname(new globalThis.URL(import.meta.url).pathname);

// The same points native-frames.sh moves the desktop mouse to.
const POINTS = Object.fromEntries(
  readFileSync(path.join(here, 'points.txt'), 'utf8')
    .split('\n')
    .filter((l) => l.trim() && !l.startsWith('#'))
    .map((l) => l.trim().split(/\s+/))
    .map(([name, col, row]) => [name, { col: Number(col), row: Number(row) }]),
);

// Regions in drawing coordinates (x y w h, y up), as tests/e2e/lib.sh names them.
const WHOLE = [0, 0, 1024, 768];
const SHOP = [896, 412, 128, 256];
const PAUSE = [480, 352, 64, 64];
const COUNTER = [848, 692, 160, 50];
const TOWER = [448, 288, 128, 128];
const BEAMS = [712, 224, 64, 110];

const probe = (...args) => execFileSync(PROBE, args.flat().map(String), { encoding: 'utf8' }).trim();
const numbers = (s) => s.split(/\s+/).map(Number);
// check(frame, runtime) for the desktop frame NAME of each runtime.
const eachDesktop = (name, check) => DESKTOPS.forEach((d) => check(path.join(d.dir, `${name}.png`), d.runtime));
const img = (name) => path.join(IMG, name);

let browser, page;
const problems = []; // uncaught exceptions and console errors, as they came
let shotN = 0;

// Chromium's sandbox refuses to start as root, and only there is it turned off (Playwright
// would turn it off for everyone).
const asRoot = process.getuid?.() === 0;
const CHROMIUM_ARGS = [
  // This machine's network is closed: no background fetches, updates or sync.
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic',
  // Software WebGL: SwiftShader through ANGLE.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ...(asRoot ? ['--no-sandbox'] : []),
];

function chromiumOnPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const p = path.join(dir || '.', 'chromium');
    try {
      execFileSync('test', ['-x', p]);
      return p;
    } catch {}
  }
  throw new Error('no chromium on the PATH (Debian package chromium)');
}

// The canvas's drawing buffer, 1024 x 768 whatever size the page shows it at. The page is
// opened with the buffer kept after each frame (see before()), so a read between two frames
// of the main loop holds the last whole frame.
async function frame(name) {
  shotN += 1;
  const file = path.join(SHOTS, `${String(shotN).padStart(3, '0')}-${name}.png`);
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  return file;
}

// Takes frames until check(frame) holds; the page's pace follows the machine's, so states
// are waited for, never assumed after a fixed time. Returns the frame that showed it.
async function waitFor(seconds, what, check) {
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

// Waits until the game's main loop has run a few more frames, so that input sent before
// has been handled and drawn.
async function settle(frames = 3) {
  const now = await page.evaluate(() => Browser.mainLoop.currentFrameNumber);
  await page.waitForFunction((n) => Browser.mainLoop.currentFrameNumber >= n, now + frames, { timeout: 30000 });
}

// A mouse point of points.txt on the canvas. The browser reports the mouse in whole CSS
// pixels, each covering 1024 / (shown width) drawing pixels, and the page must hand the game
// the drawing pixel under the CSS pixel's corner, as a desktop window hands over the pixel
// under the pointer; so the CSS pixel sent is the one whose corner falls in the named
// drawing pixel.
async function moveTo(name) {
  const p = POINTS[name];
  assert.ok(p, `no point ${name}`);
  const box = await page.locator('#canvas').boundingBox();
  const css = (pixel, start, shown, drawn) => {
    const at = Math.ceil(start + (pixel * shown) / drawn - 1e-9);
    const back = Math.floor(((at - start) * drawn) / shown + 1e-9);
    assert.equal(back, pixel, `drawing pixel ${pixel} has no CSS pixel of its own at ${shown} px for ${drawn}`);
    return at;
  };
  await page.mouse.move(css(p.col, box.x, box.width, 1024), css(p.row, box.y, box.height, 768));
}
async function clickAt(name) {
  await moveTo(name);
  await page.mouse.down();
  await page.mouse.up();
}

const matchOf = (f, image, region) => Number(probe('match', f, img(image), region));
const channels = (a, b, region, mask = []) => numbers(probe('channels', a, b, region, mask));
const money = (f) => probe('money', f, img('Numbers_320x64.png'), img('MoneyPanel_512x256.png'));
const onTitle = (f) => matchOf(f, 'TitleScreen.jpg', WHOLE) < 40;
const shopShown = (f) => matchOf(f, 'WeaponPanel_128x256.png', SHOP) < 40;
const pauseShown = (f) => matchOf(f, 'PauseButton_64.png', PAUSE) < 40;
const pauseGone = (f) => matchOf(f, 'PauseButton_64.png', PAUSE) > 40;
// Colours from a 24-bit window and an 8-bit-per-channel canvas: a few levels of rounding
// and filtering between two renderers, far less than any wrong texture or colour.
const LEVELS = 3;
// A walking grunt's score (see shotprobe grunt), as native-frames.sh waits for it.
const GRUNT = 24;
// The region of frame F matches the desktop frame NAME of every runtime within LEVELS per
// channel; with MASK, an asset image, only where it is opaque (sprites over the ground,
// whose sand patches differ from one game to the next).
function sameAsDesktop(f, name, what, region, mask) {
  eachDesktop(name, (desktop, runtime) => {
    const d = channels(f, desktop, region, mask ? img(mask) : []);
    assert.ok(d.every((c) => c <= LEVELS), `the ${what} differs from the desktop's (${runtime}) by ${d} levels (r g b)`);
  });
}

before(async () => {
  mkdirSync(SHOTS, { recursive: true });
  browser = await chromium.launch({ executablePath: chromiumOnPath(), args: CHROMIUM_ARGS, chromiumSandbox: !asRoot });
  page = await browser.newPage({ viewport: { width: 1600, height: 1000 }, deviceScaleFactor: 1 });
  // Keeps the canvas's drawing buffer from one frame to the next, so that it can be read.
  await page.addInitScript(() => {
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
  await page.goto(PAGE_URL);
});

after(async () => {
  await browser?.close();
});

test('the cover says "Click to play" and the first click starts the game on its title screen', async () => {
  const cover = page.locator('#cover');
  await cover.waitFor({ state: 'visible', timeout: 120000 });
  assert.match(await cover.innerText(), /Click to play/);
  // A click before the data is in starts the game once it is.
  await cover.click();
  await cover.waitFor({ state: 'hidden', timeout: 30000 });
  const f = await waitFor(60, 'title screen', onTitle);
  sameAsDesktop(f, 'title', 'title frame', WHOLE);
});

test('a click leaves the title screen for the playing field', async () => {
  await clickAt('title');
  const f = await waitFor(60, 'playing field with the shop panel', shopShown);
  for (const [what, region, mask] of [
    ['shop panel', SHOP],
    ['counter', COUNTER],
    ['water tower', TOWER, 'QuoltTower_back_128.PNG'],
  ]) {
    sameAsDesktop(f, 'field', what, region, mask);
  }
  assert.equal(money(f), '002000');
});

test('Space shows the pause button', async () => {
  await page.keyboard.press('Space');
  const f = await waitFor(30, 'the pause button', pauseShown);
  sameAsDesktop(f, 'paused', 'pause button', PAUSE, 'PauseButton_64.png');
});

test('the mouse reaches the game at the very pixel it points at', async () => {
  // Paused, only the mouse changes the picture: the turret preview and its reach disc, whose
  // left and bottom edges lie 300 px from the grid corner the preview snaps to.
  await moveTo('corner');
  await settle();
  const none = await frame('preview-none');
  await clickAt('icon');
  const edges = async (name) => {
    await moveTo(name);
    await settle();
    const f = await frame(`preview-${name}`);
    let box;
    try {
      box = probe('bounds', none, f, 3, WHOLE);
    } catch {
      assert.fail(`no preview drawn at ${name} (${f})`);
    }
    return numbers(box).slice(0, 2);
  };
  for (const [name, shot] of [['corner', 'corner'], ['below_corner', 'below']]) {
    const web = await edges(name);
    const p = POINTS[name];
    eachDesktop(`preview-${shot}`, (desktop, runtime) => {
      const none = desktop.replace(/preview-\w+\.png$/, 'preview-none.png');
      const want = numbers(probe('bounds', none, desktop, 3, WHOLE)).slice(0, 2);
      assert.ok(
        web.every((v, i) => Math.abs(v - want[i]) <= 1),
        `at window pixel (${p.col}, ${p.row}) the preview's disc starts at ${web}, on the desktop (${runtime}) at ${want}`,
      );
    });
  }
});

test('Space again hides the pause button', async () => {
  await page.keyboard.press('Space');
  const f = await waitFor(30, 'the pause button gone', pauseGone);
  // Where the button was, the tower shows again as on the desktop.
  sameAsDesktop(f, 'unpaused', 'tower under the pause button', TOWER, 'QuoltTower_back_128.PNG');
});

test('buying and placing a turret shows 001000 on the counter', async () => {
  // The shop icon was clicked while paused: placement is on.
  await clickAt('turret');
  const f = await waitFor(30, 'the counter at 001000', (s) => money(s) === '001000');
  sameAsDesktop(f, 'bought', 'counter', COUNTER);
});

test('holding the button fires beams from the turret to the mouse', async () => {
  await moveTo('aim');
  await settle();
  const before = await frame('before-beams');
  await page.mouse.down();
  const beams = (s) => Number(probe('changed', before, s, BEAMS)) >= 6;
  try {
    await waitFor(30, 'water beams between the turret and the mouse', beams);
  } finally {
    await page.mouse.up();
  }
  // The same corridor shows the desktop game's beams at the same points.
  eachDesktop('beams', (desktop, runtime) => {
    const shown = Number(probe('changed', desktop.replace(/beams\.png$/, 'before-beams.png'), desktop, BEAMS));
    assert.ok(shown >= 6, `the desktop (${runtime}) shows only ${shown} beam pixels there`);
  });
});

test('walking grunts are drawn with their sprite', async () => {
  // The score is the mean difference of the best-placed walking frame of the sheet: a grunt
  // half off the screen, or caught between two pixels, scores up to about 21 (seen on the
  // desktop); one drawn in another colour or shape matches no frame at all (99).
  const score = (s) => Number(probe('grunt', s, img('QuoltDefense_grunts.PNG'), WHOLE));
  eachDesktop('grunt', (desktop, runtime) => {
    assert.ok(score(desktop) < GRUNT, `the desktop frame (${runtime}) scores ${score(desktop)}`);
  });
  await waitFor(60, 'a walking grunt', (s) => score(s) < GRUNT);
});

test('R brings the title screen back', async () => {
  await page.keyboard.press('r');
  const f = await waitFor(30, 'title screen after R', onTitle);
  sameAsDesktop(f, 'title-again', 'title frame', WHOLE);
});

test('Escape ends the game and the page says how to play again', async () => {
  await page.keyboard.press('Escape');
  await page.waitForFunction(
    () => document.getElementById('status').textContent.includes('Thanks for playing: reload to play again'),
    null,
    { timeout: 30000 },
  );
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});
