// The page played by touch alone on a tablet, from the cover to a lost game and the title
// again, with the page's buttons for the keys, against the desktop game's frames; and the
// page's layout on phones and tablets. Chromium emulates the touch screen (isMobile,
// hasTouch); Firefox is given one by its prefs, and takes WebDriver's touch actions as touches.
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';
import {
  BEAMS, COUNTER, ENGINE, NO_TOUCH, PAUSE, WHOLE,
  canvasBox, close, frame, hidden, matchOf, mixer, money, numbers, onTitle, openPage, page, pauseGone, pauseShown, pointOf,
  probe, problems, refuseSound, sameAsDesktop, settle, shopShown, shown, textOf, until, waitFor,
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

// Swipes and a pinch at the middle of SELECTOR, which must leave the page as it was: no zoom
// and nothing scrolled. Each finger goes FROM TO, relative to the middle, in five steps. The
// pinch, whose fingers' middle stays put, comes last: Chromium takes the first tap after a
// quick swipe for one that stops the swipe's fling, and drops its click.
async function gestures(selector) {
  const c = await centre(selector);
  for (const [what, moves] of [
    ['swipe down', [[[0, -200], [0, 200]]]],
    ['swipe left', [[[250, 0], [-250, 0]]]],
    ['pinch', [[[-20, 0], [-200, -60]], [[20, 0], [200, 60]]]],
  ]) {
    const touches = [];
    for (const [from] of moves) touches.push(await page.touchscreen.touchStart(c.x + from[0], c.y + from[1]));
    for (let step = 1; step <= 5; step++) {
      for (const [i, [from, to]] of moves.entries())
        await touches[i].move(c.x + from[0] + ((to[0] - from[0]) * step) / 5, c.y + from[1] + ((to[1] - from[1]) * step) / 5);
    }
    for (const t of touches) await t.end();
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const l = await layout();
    assert.equal(l.zoom, 1, `the page is zoomed after a ${what} on ${selector}`);
    assert.deepEqual(l.scrolled, [0, 0, 0, 0], `the page is scrolled after a ${what} on ${selector}`);
  }
}

test('a pinch or a swipe on the cover neither zooms nor scrolls the page', async () => {
  await shown('#cover', 120);
  await gestures('#cover');
});

// The sound the browser held back at the cover's tap comes at the next tap, which SDL takes
// whole (no mouse events follow a finger on the canvas).
test('a tap on the cover starts the game and a tap on the title leaves it, bringing the sound held back', async (t) => {
  t.after(() => refuseSound(false));
  await refuseSound(true);
  await tapButton('#cover');
  await hidden('#cover');
  const title = await waitFor(60, 'title screen', onTitle);
  sameAsDesktop(title, 'title', 'title frame', WHOLE);
  assert.equal(await mixer('state'), 'suspended');
  await refuseSound(false);
  await tapAt('title');
  const f = await waitFor(60, 'playing field with the shop panel', shopShown);
  assert.equal(money(f), '002000');
  await until(() => Module.mixer.state() === 'running').catch(() => assert.fail('the sound held back did not come at the tap'));
  assert.equal((await mixer('music')).sound, 'Assets/music/Gladiators_Dubstep_RMX_v1.mp3');
});

test('a pinch or a swipe on the playing field neither zooms nor scrolls the page', async () => {
  await gestures('#canvas');
});

test('the Pause button shows the pause sign and again hides it', async () => {
  await tapButton('#pause');
  const f = await waitFor(30, 'the pause sign', pauseShown);
  sameAsDesktop(f, 'paused', 'pause sign', PAUSE, 'PauseButton_64.png');
  await tapButton('#pause');
  await waitFor(30, 'the pause sign gone', pauseGone);
});

test('a tap on the shop and one on the map buy a turret: 001000', async () => {
  await tapAt('icon');
  await settle();
  await tapAt('turret');
  const f = await waitFor(30, 'the counter at 001000', (s) => money(s) === '001000');
  sameAsDesktop(f, 'bought', 'counter', COUNTER);
});

// Held from here until the game is lost.
let finger;

test('a held touch fires beams, and where it slides the beams follow', async () => {
  // A second turret, for the test that follows: two of them empty the tower sooner.
  await tapAt('icon');
  await settle();
  await tap(await near(...SECOND));
  await waitFor(30, 'the counter at 000000', (s) => money(s) === '000000');
  const before = await frame('before-beams');
  const park = await pointOf('park');
  finger = await page.touchscreen.touchStart(park.x, park.y);
  const aim = await pointOf('aim');
  await finger.move(aim.x, aim.y);
  const beams = (s) => Number(probe('changed', before, s, BEAMS)) >= 6;
  await waitFor(30, 'water beams between the turret and the finger', beams);
});

// The report at the end of a wave: its paper over the middle of the field.
const reportUp = (f) => numbers(probe('mean', f, [300, 220, 100, 25])).every((c) => c > 150);
const lost = (f) => matchOf(f, 'PressRToRestart_1024x256.png', [0, 256, 1024, 256]) < 40;
// As waitFor, for states a minute of play away: a frame taken and measured at each second of
// play only, which leaves the machine to the game meanwhile.
async function watch(seconds, what, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const f = await frame(what.replace(/\W+/g, '-'));
    if (check(f)) return f;
    if (Date.now() > end) assert.fail(`not seen within ${seconds} s: ${what} (last frame ${f})`);
    await settle(50);
  }
}

test('the Restart button on the lost screen brings the title back', async () => {
  // Every shot takes a unit of pure water from the tower, so two turrets firing without a
  // pause lose the game within a minute of play; or in a later wave, when the grunts of one
  // have all reached the tower or fallen to a beam before.
  const drain = await near(...DRAIN);
  await finger.move(drain.x, drain.y);
  while (!lost(await watch(600, 'the lost screen or a report', (s) => lost(s) || reportUp(s)))) {
    // A wave's report: a tap once it has faded in (2 s) goes on, and the finger fires again.
    await finger.end();
    await settle(110);
    await tapAt('park');
    await waitFor(30, 'the report gone', shopShown);
    finger = await page.touchscreen.touchStart(drain.x, drain.y);
  }
  await finger.end();
  await tapButton('#restart');
  const title = await waitFor(30, 'the title screen after Restart', onTitle);
  sameAsDesktop(title, 'title-again', 'title frame', WHOLE);
});

// WebDriver BiDi's actions have no touch the browser takes back; Chromium's own protocol has.
test('a touch the browser takes back lets go of the button: the next taps buy a turret', { skip: ENGINE !== 'chromium' && 'no cancelled touch over WebDriver BiDi' }, async () => {
  await tapAt('title');
  await waitFor(60, 'playing field with the shop panel', shopShown);
  const cdp = await page.createCDPSession();
  const park = await pointOf('park');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: park.x, y: park.y, id: 7 }] });
  await settle();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  await settle();
  await tapAt('icon');
  await settle();
  await tapAt('turret');
  await waitFor(30, 'the counter at 001000', (f) => money(f) === '001000');
});

test('the End button ends the game and the page says how to play again', async () => {
  await tapButton('#end');
  await until(() => document.getElementById('status').textContent.includes('Thanks for playing: reload to play again'));
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});
