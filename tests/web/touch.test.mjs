// The page played by touch alone on a tablet, from the cover to a lost game and the title
// again, and on a phone to a lost game again, with the page's buttons for the keys, against
// the desktop game's frames: a finger that aims and places above itself, later fingers left
// out, a game nobody sees paused; and the page's layout on phones and tablets, before its
// script too. Chromium emulates the touch screen (isMobile, hasTouch); Firefox is given one by
// its prefs, and takes WebDriver's touch actions as touches.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, test as nodeTest } from 'node:test';
import {
  BEAMS, COUNTER, ENGINE, NO_TOUCH, PAGE_URL, PAUSE, TOWER, WHOLE,
  browser, canvasBox, close, eachDesktop, frame, hidden, matchOf, mixer, money, numbers, onTitle, openPage, page,
  pauseGone, pauseShown, pointOf, probe, problems, refuseSound, sameAsDesktop, settle, shopShown, shown, textOf, until,
  waitFor,
} from './lib.mjs';

const TABLET = { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// The game is played on a large tablet, where the canvas shows every drawing pixel, so that
// a finger can be put on the very pixels the desktop game's mouse was.
const PLAY = { ...TABLET, width: 1366, height: 1024 };
const TOUCH_SCREEN = {
  'dom.w3c_touch_events.enabled': 1,
  'dom.maxtouchpoints.testing.value': 5,
  'ui.primaryPointerCapabilities': 1, // coarse, no hover
  'ui.allPointerCapabilities': 1,
};
const KEYS = ['#pause', '#restart', '#end'];

// Where the engine's driver has no touch, every test here is skipped, saying why.
const test = (name, options, fn) =>
  fn ? nodeTest(name, { ...options, skip: options.skip || NO_TOUCH }, fn) : nodeTest(name, { skip: NO_TOUCH }, options);

before(() => NO_TOUCH || openPage({ viewport: PLAY, firefoxPrefs: TOUCH_SCREEN }));
after(() => close());

// The window at WIDTH x HEIGHT, once the page has fitted the canvas into it: on the resize
// event, which comes with the next frame, and on the layout's own change after it.
async function resize(width, height) {
  await page.setViewport({ ...TABLET, width, height });
  await until(([w, h]) => innerWidth === w && innerHeight === h, [width, height]);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}
const tap = async ({ x, y }) => page.touchscreen.tap(x, y);
const tapAt = async (name) => tap(await pointOf(name));
// The CSS pixel nearest to the window pixel COLUMN, ROW of the game, for a finger that needs
// to be only about there.
async function near(column, row) {
  const c = await canvasBox();
  return { x: Math.round(c.x + (column * c.width) / 1024), y: Math.round(c.y + (row * c.height) / 768) };
}
// Beside the first turret and below it, the second turret, and the point at the bottom edge
// both fire at to empty the tower: their beams leave the field at once, and hardly a grunt
// walks there to be shot.
const SECOND = [776, 632];
const DRAIN = [736, 760];
async function centre(selector) {
  const b = await (await page.$(selector)).boundingBox();
  return { x: Math.round(b.x + b.width / 2), y: Math.round(b.y + b.height / 2) };
}
const tapButton = async (selector) => tap(await centre(selector));
// Where the page stands in the window: its zoom, how far it is scrolled, and the boxes of
// the canvas and the page's buttons.
const layout = () =>
  page.evaluate((keys) => {
    const box = (selector) => {
      const r = document.querySelector(selector).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const view = window.visualViewport;
    return {
      zoom: view.scale,
      scrolled: [window.scrollX, window.scrollY, view.offsetLeft, view.offsetTop],
      overflow: [document.documentElement.scrollWidth - innerWidth, document.documentElement.scrollHeight - innerHeight],
      window: { width: innerWidth, height: innerHeight },
      canvas: box('#canvas'),
      buttons: [...keys, '#fullscreen'].map((s) => ({ selector: s, ...box(s) })),
      turn: box('#turn'),
    };
  }, KEYS);

test('on phones and tablets held sideways the game fits at 4:3 beside buttons a finger can reach', async () => {
  await until(() => document.documentElement.classList.contains('touch'));
  assert.match(await textOf('#controls'), /Pause.*Restart.*End/);
  for (const [width, height] of [[844, 390], [915, 412], [1024, 768], [1180, 820]]) {
    await resize(width, height);
    const l = await layout();
    const at = `at ${width} x ${height}`;
    assert.deepEqual(l.overflow, [0, 0], `the page overflows the window ${at}`);
    const c = l.canvas;
    assert.ok(Math.abs(c.width * 3 - c.height * 4) <= 4, `the canvas is ${c.width} x ${c.height} ${at}`);
    assert.ok(c.left >= 0 && c.top >= 0 && c.right <= width && c.bottom <= height, `the canvas leaves the window ${at}`);
    // A small screen still gives the game most of its height.
    assert.ok(c.height >= 0.75 * height, `the canvas is only ${c.height} px tall ${at}`);
    for (const b of l.buttons) {
      assert.ok(b.height >= 44, `${b.selector} is ${b.height} px tall ${at}`);
      assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${b.selector} leaves the window ${at}`);
      const over = b.left < c.right && c.left < b.right && b.top < c.bottom && c.top < b.bottom;
      assert.ok(!over, `${b.selector} lies over the canvas ${at}`);
    }
    assert.equal(l.turn.width, 0, `the page asks to turn the device ${at}`);
  }
  for (const [width, height] of [[390, 844], [768, 1024]]) {
    await resize(width, height);
    await shown('#turn');
    assert.match(await textOf('#turn'), /Turn your device/);
    const l = await layout();
    assert.deepEqual([l.turn.width, l.turn.height], [width, height], `the notice does not cover the page at ${width} x ${height}`);
  }
  await resize(PLAY.width, PLAY.height);
  await hidden('#turn');
});

// Where the page stands: which screen the game said it shows (web/ScreenWatch.cpp), paused
// or not, placing a turret or not.
const gameState = () =>
  page.evaluate(() => ({
    screen: document.documentElement.dataset.screen,
    paused: document.documentElement.classList.contains('paused'),
    placing: document.documentElement.classList.contains('placing'),
  }));
const untilScreen = (screen, paused = false) =>
  until(([s, p]) => document.documentElement.dataset.screen === s && document.documentElement.classList.contains('paused') === p, [screen, paused]);

// How far above a finger on the field the game aims, in CSS pixels (touch.js).
const AIM_ABOVE = 60;
const below = ({ x, y }) => ({ x, y: y + AIM_ABOVE });

test('before its script has come, the page is fitted, the cover says "Tap to play" in a font at hand, and a tap on it starts the game once it is in', async () => {
  // The game's script and the cover's font held back until the test lets them go, in a
  // context of its own, where no service worker serves them past the test.
  const held = [];
  const context = await browser.createBrowserContext();
  const early = await context.newPage();
  try {
    await early.setViewport({ ...TABLET, width: 1024, height: 768 });
    await early.setRequestInterception(true);
    early.on('request', (r) => (/quolt-defense\.js$|\.ttf$/.test(r.url()) ? held.push(r) : r.continue()));
    await early.goto(PAGE_URL, { waitUntil: 'domcontentloaded' });
    const l = await early.evaluate(() => {
      const box = (s) => document.querySelector(s).getBoundingClientRect().toJSON();
      return {
        script: typeof Module, canvas: box('#canvas'), play: box('#play'), h1: box('h1'), letters: box('#cover .tap'),
        cover: document.getElementById('cover').innerText,
      };
    });
    assert.equal(l.script, 'undefined', 'the script ran');
    const c = l.canvas;
    assert.ok(Math.abs(c.width * 3 - c.height * 4) <= 4, `the canvas is ${c.width} x ${c.height} before the script`);
    assert.ok(c.left >= l.play.left && c.right <= l.play.right && c.top >= l.play.top && c.bottom <= l.play.bottom,
      `the canvas ${JSON.stringify(c)} overflows its room ${JSON.stringify(l.play)}`);
    assert.ok(c.height >= 0.75 * l.play.height, `the canvas is only ${c.height} px of ${l.play.height}`);
    assert.ok(l.h1.top >= 0 && l.h1.bottom <= c.top, 'the heading is hidden');
    assert.match(l.cover, /Tap to play/);
    assert.doesNotMatch(l.cover, /Click/);
    // The cover's lettering is drawn: the window's picture (1024 x 768, as a frame) differs
    // where the letters are made clear.
    const shot = async (name, clear) => {
      await early.evaluate((t) => { document.querySelector('#cover .tap').style.color = t ? 'transparent' : ''; }, clear);
      const file = path.join(process.env.QUOLT_WEB_SHOTS, 'touch', `early-${name}.png`);
      await early.screenshot({ path: file });
      return file;
    };
    const t = l.letters;
    const region = [t.left, 768 - t.bottom, t.width, t.height].map(Math.round);
    const clear = await shot('cover-clear', true);
    const end = Date.now() + 30000;
    let letters;
    while ((letters = Number(probe('changed', await shot('cover', false), clear, region))) <= 500 && Date.now() < end);
    assert.ok(letters > 500, `only ${letters} pixels of the cover's lettering are drawn before its font`);
    // Drawn at once in the font at hand, not after the browser's wait of some seconds for the
    // font, which a blocking face would ask for.
    const faces = await early.evaluate(() => [...document.fonts].map((f) => `${f.family.replace(/"/g, '')} ${f.display} ${f.status}`));
    assert.deepEqual(faces, ['Comfortaa swap loading'], 'the font is not waited for');
    await early.tap('#cover');
    for (const r of held.splice(0)) r.continue();
    await early.waitForFunction(() => document.getElementById('cover').hidden && document.documentElement.dataset.screen === 'title', { timeout: 120000 });
  } finally {
    for (const r of held) r.continue();
    await context.close();
  }
});

// Swipes and a pinch at the middle of SELECTOR (or at a point), which must leave the page as it
// was: no zoom and nothing scrolled; then, where a tap plays nothing, a double tap. Each finger
// goes FROM TO, relative to the middle, in five steps, shortened to stay in the window (WebDriver
// moves no finger outside it). The pinch, whose fingers' middle stays put, comes last: Chromium takes the first
// tap after a quick swipe for one that stops the swipe's fling, and drops its click.
async function gestures(selector, doubleTap = false) {
  const c = typeof selector === 'string' ? await centre(selector) : selector;
  const view = await page.evaluate(() => [innerWidth, innerHeight]);
  const k = Math.min(1, (c.x - 2) / 250, (view[0] - 2 - c.x) / 250, (c.y - 2) / 200, (view[1] - 2 - c.y) / 200);
  const along = ([x, y]) => [Math.round(x * k), Math.round(y * k)];
  for (const [what, whole] of [
    ['swipe down', [[[0, -200], [0, 200]]]],
    ['swipe left', [[[250, 0], [-250, 0]]]],
    ['pinch', [[[-20, 0], [-200, -60]], [[20, 0], [200, 60]]]],
    ...(doubleTap ? [['double tap', []]] : []),
  ]) {
    const moves = whole.map(([from, to]) => [along(from), along(to)]);
    if (!moves.length) {
      await tap(c);
      await tap(c);
    }
    const touches = [];
    for (const [from] of moves) touches.push(await page.touchscreen.touchStart(c.x + from[0], c.y + from[1]));
    for (let step = 1; step <= 5 && moves.length; step++) {
      for (const [i, [from, to]] of moves.entries())
        await touches[i].move(c.x + from[0] + ((to[0] - from[0]) * step) / 5, c.y + from[1] + ((to[1] - from[1]) * step) / 5);
    }
    for (const t of touches) await t.end();
    await page.evaluate(() => new Promise((done) => setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(done)), 400)));
    const l = await layout();
    const where = typeof selector === 'string' ? selector : JSON.stringify(selector);
    assert.equal(l.zoom, 1, `the page is zoomed after a ${what} on ${where}`);
    assert.deepEqual(l.scrolled, [0, 0, 0, 0], `the page is scrolled after a ${what} on ${where}`);
  }
}

test('a pinch, a swipe or a double tap on the cover or beside the game neither zooms nor scrolls the page', async () => {
  await shown('#cover', 120);
  // The margin left of the game, and the lines below it.
  const c = await canvasBox();
  const margin = { x: Math.round(c.x / 2), y: Math.round(c.y + c.height / 2) };
  await gestures(margin, true);
  await gestures('#controls', true);
  await gestures('#cover');
  // Chromium takes the first tap after a fling for one that stops it (see gestures). On a
  // loaded machine the next test's tap on the cover was once lost so, as if a fling outlasted
  // the pinch: a tap in the margin, where a tap plays nothing, comes first.
  await tap(margin);
});

// The sound the browser held back at the cover's tap comes at the next tap, which SDL takes
// whole (no mouse events follow a finger on the canvas).
test('a tap on the cover starts the game, the title is left alone by an upright phone, and a tap on the title leaves it, bringing the sound held back', async (t) => {
  t.after(() => refuseSound(false));
  await refuseSound(true);
  await tapButton('#cover');
  await hidden('#cover');
  const title = await waitFor(60, 'title screen', onTitle);
  sameAsDesktop(title, 'title', 'title frame', WHOLE);
  assert.equal(await mixer('state'), 'suspended');
  await untilScreen('title');
  await resize(390, 844);
  await shown('#turn');
  await settle(10);
  await resize(PLAY.width, PLAY.height);
  await settle(10);
  assert.deepEqual(await gameState(), { screen: 'title', paused: false, placing: false }, 'the turned phone touched the title');
  await refuseSound(false);
  await tapAt('title');
  const f = await waitFor(60, 'playing field with the shop panel', shopShown);
  assert.equal(money(f), '002000');
  await untilScreen('playing');
  await until(() => Module.mixer.state() === 'running').catch(() => assert.fail('the sound held back did not come at the tap'));
  assert.equal((await mixer('music')).sound, 'Assets/music/Gladiators_Dubstep_RMX_v1.mp3');
});

test('a pinch or a swipe on the playing field neither zooms nor scrolls the page', async () => {
  await gestures('#canvas');
});

test('the Pause button shows the pause sign and says Resume, which hides it again', async () => {
  assert.equal(await textOf('#pause'), 'Pause');
  await tapButton('#pause');
  const f = await waitFor(30, 'the pause sign', pauseShown);
  sameAsDesktop(f, 'paused', 'pause sign', PAUSE, 'PauseButton_64.png');
  await untilScreen('playing', true);
  assert.equal(await textOf('#pause'), 'Resume');
  await tapButton('#pause');
  await waitFor(30, 'the pause sign gone', pauseGone);
  assert.equal(await textOf('#pause'), 'Pause');
});

// Another tab brought to the front hides the page's; the page's own back again shows it.
async function hidePage() {
  const other = await browser.newPage();
  await other.bringToFront();
  await until(() => document.visibilityState === 'hidden');
  return async () => {
    await page.bringToFront();
    await other.close();
    await until(() => document.visibilityState === 'visible');
  };
}

// The page asks for the pause (the key Space, sent to the canvas) the moment the game is unseen,
// and the game takes it at its next step or the one after. A hidden page's timers are held
// back, more so on a loaded machine, so the steps are counted, not the seconds: the pause may
// come only once the page shows again, but never after the game has walked on.
test('a hidden page and an upright phone pause a game in play, which stays paused until the player resumes', async () => {
  for (const [what, hide] of [
    ['a hidden page', hidePage],
    ['an upright phone', async () => {
      await resize(390, 844);
      await shown('#turn');
      return () => resize(PLAY.width, PLAY.height);
    }],
  ]) {
    await untilScreen('playing');
    await page.evaluate(() => {
      const step = () => Browser.mainLoop.currentFrameNumber;
      window.unseen = { asked: null, paused: null };
      const canvas = document.getElementById('canvas');
      const asked = (e) => {
        if (e.key !== ' ') return;
        window.unseen.asked = step();
        canvas.removeEventListener('keydown', asked, true);
      };
      canvas.addEventListener('keydown', asked, true);
      const watch = new MutationObserver(() => {
        if (!document.documentElement.classList.contains('paused')) return;
        window.unseen.paused = step();
        watch.disconnect();
      });
      watch.observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
    });
    const show = await hide();
    let asked;
    try {
      asked = await page.evaluate(() => window.unseen.asked);
    } finally {
      await show();
    }
    assert.notEqual(asked, null, `no pause asked for at ${what}`);
    await untilScreen('playing', true);
    const steps = await page.evaluate(() => window.unseen.paused - window.unseen.asked);
    assert.ok(steps <= 2, `the game took ${steps} steps to pause after ${what}`);
    await waitFor(30, `the pause sign after ${what}`, pauseShown);
    await settle(25);
    assert.deepEqual(await gameState(), { screen: 'playing', paused: true, placing: false }, `the game went on after ${what}`);
    await tapButton('#pause');
    await waitFor(30, 'the pause sign gone', pauseGone);
  }
});

test('the update notice shows only while the game waits, and Later puts it away', async () => {
  const notice = () => page.evaluate(() => {
    const u = document.getElementById('update').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { shows: u.width > 0, over: u.width > 0 && u.left < c.right && c.left < u.right && u.top < c.bottom && c.top < u.bottom };
  });
  // As offline.js shows it when a newer build is ready.
  await page.evaluate(() => { document.getElementById('update').hidden = false; });
  for (const size of [[PLAY.width, PLAY.height], [844, 390]]) {
    await resize(...size);
    assert.equal((await notice()).over, false, `the update notice covers the game in play at ${size}`);
  }
  await resize(PLAY.width, PLAY.height);
  await tapButton('#pause');
  await untilScreen('playing', true);
  assert.equal((await notice()).shows, true, 'no update notice while paused');
  await tapButton('#update .later');
  assert.equal((await notice()).shows, false, 'Later leaves the notice');
});

// A finger's preview of the turret, paused: its reach disc's corner where the desktop's mouse
// at the point NAME put it.
async function previewAt(name, none, finger) {
  await finger.move(...Object.values(below(await pointOf(name))));
  await settle();
  const f = await frame(`preview-${name}`);
  let box;
  try {
    box = numbers(probe('bounds', none, f, 3, WHOLE)).slice(0, 2);
  } catch {
    assert.fail(`no preview drawn under the finger above ${name} (${f})`);
  }
  eachDesktop(`preview-${name === 'corner' ? 'corner' : 'below'}`, (desktop, runtime) => {
    const want = numbers(probe('bounds', desktop.replace(/preview-\w+\.png$/, 'preview-none.png'), desktop, 3, WHOLE)).slice(0, 2);
    assert.ok(box.every((v, i) => Math.abs(v - want[i]) <= 1),
      `with the finger below ${name} the preview's disc starts at ${box}, on the desktop (${runtime}) at ${want}`);
  });
  // The crosshair's middle is where the game aims.
  const p = await pointOf(name);
  const cross = await page.evaluate(() => {
    const r = document.getElementById('crosshair').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  assert.ok(Math.abs(cross.x - p.x) <= 1 && Math.abs(cross.y - p.y) <= 1, `the crosshair is at ${JSON.stringify(cross)}, the aim at ${JSON.stringify(p)}`);
}

test('a finger slid from the shop shows the turret where it aims and places it where it lifts: 001000', async () => {
  // Paused, only the finger changes the picture.
  await untilScreen('playing', true);
  const none = await frame('preview-none');
  await tapAt('icon');
  await until(() => document.documentElement.classList.contains('placing'));
  const finger = await page.touchscreen.touchStart(...Object.values(below(await pointOf('turret'))));
  await previewAt('corner', none, finger);
  await previewAt('below_corner', none, finger);
  assert.equal(money(await frame('not-yet-placed')), '002000', 'the turret was placed before the finger lifted');
  await finger.move(...Object.values(below(await pointOf('turret'))));
  await finger.end();
  const f = await waitFor(30, 'the counter at 001000', (s) => money(s) === '001000');
  sameAsDesktop(f, 'bought', 'counter', COUNTER);
});

test('a turret lifted onto the tower is refused as the game refuses it: no money paid, placing ended', async () => {
  await tapAt('icon');
  await until(() => document.documentElement.classList.contains('placing'));
  const finger = await page.touchscreen.touchStart(...Object.values(below(await pointOf('turret'))));
  await finger.move(...Object.values(below(await near(TOWER[0] + 64, 768 - TOWER[1] - 64))));
  await finger.end();
  await until(() => !document.documentElement.classList.contains('placing'));
  assert.equal(money(await frame('refused')), '001000');
  await tapButton('#pause');
  await untilScreen('playing');
});

// Held from here until the game is lost.
let finger;
const crosshairShown = () => page.$eval('#crosshair', (c) => !c.hasAttribute('hidden'));

test('a held touch fires beams above the finger, where they follow it; later fingers let go of nothing, and Pause works meanwhile', async () => {
  // A second turret, for the test that follows: two of them empty the tower sooner.
  await tapAt('icon');
  await settle();
  await tap(below(await near(...SECOND)));
  await waitFor(30, 'the counter at 000000', (s) => money(s) === '000000');
  const before = await frame('before-beams');
  finger = await page.touchscreen.touchStart(...Object.values(below(await pointOf('park'))));
  await finger.move(...Object.values(below(await pointOf('aim'))));
  assert.equal(await crosshairShown(), true, 'no crosshair over the held finger');
  // Both turrets fire: two beams of each in flight (the desktop's play has one turret).
  const beams = (s) => Number(probe('beams', before, s, BEAMS).split(' ')[0]) >= 4;
  await waitFor(30, 'water beams between the turret and the point above the finger', beams);
  // A second finger on the field, and one on the shop's turret, tapped: the first fires on.
  for (const other of ['park', 'icon']) {
    await tapAt(other);
    await settle(55);
    assert.ok(!(await gameState()).placing, `the second finger on ${other} clicked`);
    await waitFor(30, `beams still fired after a tap on ${other}`, beams);
  }
  await tapButton('#pause');
  await waitFor(30, 'the pause sign while a finger fires', pauseShown);
  await tapButton('#pause');
  await waitFor(30, 'the pause sign gone while a finger fires', pauseGone);
});

// The report at the end of a wave: its paper over the middle of the field.
const reportUp = (f) => numbers(probe('mean', f, [300, 220, 100, 25])).every((c) => c > 150);
const lost = (f) => matchOf(f, 'PressRToRestart_1024x256.png', [0, 256, 1024, 256]) < 40;
// As waitFor, for states a minute of play away: a frame taken and measured at each second of
// play only, which leaves the machine to the game meanwhile.
const watch = (seconds, what, check) => waitFor(seconds, what, check, 50);

// The finger on the field, firing at AT (DRAIN by default): it lands on the field and slides
// to where it aims there.
async function fireAtDrain(at = DRAIN) {
  const f = await page.touchscreen.touchStart(...Object.values(below(await near(600, 600))));
  await f.move(...Object.values(below(await near(...at))));
  return f;
}

// Fires until the game is lost, going on from each wave's report; then Restart, which stands
// out, brings the title back.
async function playToLoss(drain) {
  // Every shot takes a unit of pure water from the tower, so two turrets firing without a
  // pause lose the game within a minute of play; or in a later wave, when the grunts of one
  // have all reached the tower or fallen to a beam before.
  while (!lost(await watch(600, 'the lost screen or a report', (s) => lost(s) || reportUp(s)))) {
    // A wave's report: a tap once it has faded in (2 s) goes on, and the finger fires again.
    await finger.end();
    await settle(110);
    await tap(await near(...POINT_PARK));
    await waitFor(30, 'the report gone', shopShown);
    finger = await fireAtDrain(drain);
  }
  await finger.end();
  await untilScreen('lost');
  const restart = await page.$eval('#restart', (b) => getComputedStyle(b).backgroundColor);
  const pause = await page.$eval('#pause', (b) => getComputedStyle(b).backgroundColor);
  assert.notEqual(restart, pause, 'Restart looks like the other buttons on the lost screen');
  await tapButton('#restart');
  return waitFor(30, 'the title screen after Restart', onTitle);
}
const POINT_PARK = [600, 668];

test('on a tablet, the Restart button stands out on the lost screen and brings the title back', async () => {
  await finger.end();
  finger = await fireAtDrain();
  const title = await playToLoss();
  sameAsDesktop(title, 'title-again', 'title frame', WHOLE);
});

// On a phone held sideways the game takes the window's whole height: a finger in the last
// AIM_ABOVE pixels of the window aims closer to itself (touch.js), down to the field's last row.
// The turrets stand above that, at the right edge, and fire past it.
const PHONE_TURRETS = [[960, 440], [960, 510]];
const PHONE_DRAIN = [1023, 475];

test('on a phone, a touch-only game is played to a loss and restarted', async () => {
  await resize(844, 390);
  await tap(await near(512, 568));
  await waitFor(60, 'playing field with the shop panel', shopShown);
  for (const [at, left] of [[PHONE_TURRETS[0], '001000'], [PHONE_TURRETS[1], '000000']]) {
    await tap(await near(992, 172));
    await until(() => document.documentElement.classList.contains('placing'));
    const f = await page.touchscreen.touchStart(...Object.values(below(await near(600, 500))));
    await f.move(...Object.values(below(await near(...at))));
    await f.end();
    await waitFor(30, `the counter at ${left}`, (s) => money(s) === left);
  }
  finger = await fireAtDrain(PHONE_DRAIN);
  const view = await page.evaluate(() => innerHeight);
  const c = await canvasBox();
  const aimedAt = () => {
    const r = document.getElementById('crosshair').getBoundingClientRect();
    return r.top + r.height / 2;
  };
  await finger.move(c.x + c.width / 2, view - 1);
  // The crosshair moves when the page handles the finger's move, which may come after the move's answer.
  const last = c.y + c.height - 1;
  const aimsAt = (row) => {
    const r = document.getElementById('crosshair').getBoundingClientRect();
    return Math.abs(r.top + r.height / 2 - row) <= 1;
  };
  await until(aimsAt, last).catch(async () => {
    const [at, canvas, transform] = await page.evaluate(
      `[(${aimedAt})(), document.getElementById('canvas').getBoundingClientRect().toJSON(), document.getElementById('crosshair').style.transform]`);
    assert.fail(`a finger at the window's bottom aims at ${at}, not at the field's last row ${last} (the canvas ${JSON.stringify(canvas)} in a window ${view} high, the crosshair at ${transform})`);
  });
  assert.ok(await page.evaluate(() => document.documentElement.scrollHeight <= innerHeight),
    "the crosshair on the field's last row made the page scroll");
  await finger.move(...Object.values(below(await near(...PHONE_DRAIN))));
  await playToLoss(PHONE_DRAIN);
  await resize(PLAY.width, PLAY.height);
});

// WebDriver BiDi's actions have no touch the browser takes back; Chromium's own protocol has.
test('a touch the browser takes back lets go of the button: the next taps buy a turret', { skip: ENGINE !== 'chromium' && 'no cancelled touch over WebDriver BiDi' }, async () => {
  await tapAt('title');
  await waitFor(60, 'playing field with the shop panel', shopShown);
  const cdp = await page.createCDPSession();
  const park = below(await pointOf('park'));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: park.x, y: park.y, id: 7 }] });
  await settle();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  await settle();
  await tapAt('icon');
  await settle();
  await tap(below(await pointOf('turret')));
  await waitFor(30, 'the counter at 001000', (f) => money(f) === '001000');
});

test('the End button asks once, then ends the game, and Play again, the only button left, starts anew', async () => {
  const thanks = () => document.getElementById('status').textContent.includes('Thanks for playing: reload to play again');
  await tapButton('#end');
  assert.equal(await textOf('#end'), 'End this game?');
  await settle(10);
  assert.equal(await page.evaluate(thanks), false, 'one tap on End ended the game');
  await tapButton('#end');
  await until(thanks);
  const buttons = await page.$$eval('#buttons button', (all) => all.filter((b) => b.getClientRects().length).map((b) => b.textContent));
  assert.deepEqual(buttons, ['Play again']);
  await Promise.all([page.waitForNavigation(), tapButton('#again')]);
  await shown('#cover', 120);
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});
