// The page plays as the desktop game does, beyond its frames: the main loop's pacing rule, the
// music's start and fade-in, no key repeat, the held button outside the canvas, sound that
// fails without ending the game, the dithering shim, and the page around the canvas (its
// loading bar and margins at every window size, and the advice when it is opened from a file).
// Run by run.sh, once in each engine.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  browser, canvasBox, clickAt, close, frame, mouseDown, mouseUp, moveTo, onTitle, openPage, page, pauseGone,
  pauseShown, problems, settle, shopShown, until, waitFor,
} from './lib.mjs';

// Runs in the page before its scripts: records, for each frame, from its reading (the page tells
// it) to the next frame's first drawing, every time the page asks the browser to start a frame
// (after a frame, for the rule's wait; past it, again while the frame is not drawn yet) and its
// polls of the frame's fence. The fence's first poll is told that the frame is not drawn, as a
// slow renderer would tell it, so that every frame shows whether the page waits for its drawing.
// Also records every play() of a sound (refused while window.refusePlays is set, as a strict
// autoplay policy refuses it) and every volume set.
function recorder() {
  window.gaps = [];
  const now = () => performance.now();
  // The frame whose next frame has not drawn yet.
  const open = () => {
    const g = window.gaps[window.gaps.length - 1];
    return g && g.startedAt === undefined ? g : null;
  };
  let fence = null;
  window.Module = {
    onFramePaced: (reading) => {
      window.gaps.push({ reading, readAt: now(), asks: [], polls: 0 });
      fence = null;
    },
  };
  const setTimeoutNative = window.setTimeout;
  window.setTimeout = function (f, ms, ...rest) {
    if (typeof Browser !== 'undefined' && f === Browser.mainLoop.nextFrame && open()) open().asks.push(['timeout', ms]);
    return setTimeoutNative.call(this, f, ms, ...rest);
  };
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (...args) {
    if (open()) open().asks.push(['turn']);
    return post.apply(this, args);
  };
  const gl = WebGL2RenderingContext.prototype;
  const fenceSync = gl.fenceSync;
  gl.fenceSync = function (...args) {
    const sync = fenceSync.apply(this, args);
    if (open() && !fence) fence = sync;
    return sync;
  };
  const getSyncParameter = gl.getSyncParameter;
  gl.getSyncParameter = function (sync, pname) {
    let value = getSyncParameter.call(this, sync, pname);
    const g = open();
    if (g && sync === fence && pname === this.SYNC_STATUS) {
      g.polls += 1;
      if (g.polls === 1) {
        g.firstPoll = now();
        value = this.UNSIGNALED;
      } else if (value === this.SIGNALED && g.drawnAt === undefined) {
        g.drawnAt = now();
      }
    }
    return value;
  };
  for (const name of ['clear', 'drawArrays', 'drawElements']) {
    const draw = gl[name];
    gl[name] = function (...args) {
      const g = open();
      if (g) g.startedAt = now();
      return draw.apply(this, args);
    };
  }
  window.sounds = [];
  window.refusePlays = false;
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    const refused = window.refusePlays;
    window.sounds.push({ play: this.src, at: this.currentTime, refused });
    if (refused) return Promise.reject(new DOMException('refused by the test', 'NotAllowedError'));
    return play.call(this);
  };
  const volume = Object.getOwnPropertyDescriptor(HTMLMediaElement.prototype, 'volume');
  Object.defineProperty(HTMLMediaElement.prototype, 'volume', {
    get: volume.get,
    set(v) {
      window.sounds.push({ volume: v, track: this.src, at: this.currentTime });
      volume.set.call(this, v);
    },
  });
}

before(() => openPage({ init: recorder }));
after(() => close());

const MUSIC = '/Assets/music/Gladiators_Dubstep_RMX_v1.mp3';
const STREAM = '/Assets/sfx/WaterStream.wav';
const MUSIC_VOLUME = 12 / 128; // Mix_VolumeMusic at the title screen
const FADE_S = 3;
const srcOf = (name) => page.evaluate((n) => Module.preloadedAudios[n].src, name);
const sounds = (from = 0) => page.evaluate((i) => window.sounds.slice(i), from);
const soundCount = () => page.evaluate(() => window.sounds.length);
const plays = (log, src) => log.filter((s) => s.play === src);
const refuse = (on) => page.evaluate((v) => (window.refusePlays = v), on);
const music = () =>
  page.evaluate(() => ({ src: SDL.music.audio && SDL.music.audio.src, paused: SDL.music.audio && SDL.music.audio.paused, at: SDL.music.audio && SDL.music.audio.currentTime }));

// The main loop's pacing rule: the wait is what is left of 20 ms since the last reading.
const rule = (reading, previous) => {
  const elapsed = (reading - previous) >>> 0;
  return elapsed < 20 ? 20 - elapsed : 0;
};

// Checks every frame recorded from entry FROM on, against the rule and the page's own clock, in
// terms that a slow or loaded machine cannot break: the reading is the page's clock, taken
// within the frame; after it the page asks for the next frame after the rule's wait for that
// reading and the one before (a timeout for a wait, a turn of the event loop for none), then
// only polls of the frame's fence, each again in a timer of a millisecond or so, never more of
// them than the milliseconds the drawing took; the next frame starts only after a poll saw the
// frame drawn, and not before the rule's wait is over. Returns the number of frames checked
// and where the next check may start.
async function checkPace(from) {
  const gaps = await page.evaluate((i) => window.gaps.slice(i), from);
  // Browser clocks may be coarsened to a millisecond.
  const grain = 2;
  let checked = 0;
  let i = 1;
  for (; i < gaps.length && gaps[i].startedAt !== undefined; ++i) {
    const g = gaps[i];
    const previous = gaps[i - 1].reading;
    const what = `the frame of reading ${g.reading} (the one before ${previous})`;
    assert.ok(g.reading >= gaps[i - 1].startedAt - grain && g.reading <= g.readAt + grain,
      `${what}: its reading is not the page's clock between the frame's start (${gaps[i - 1].startedAt}) and its report (${g.readAt})`);
    const want = rule(g.reading, previous);
    const [[how, ms] = [], ...again] = g.asks;
    const asked = how === 'timeout' ? `a timeout of ${ms} ms` : how === 'turn' ? 'the next turn' : 'nothing';
    assert.ok(want > 0 ? how === 'timeout' && ms === want : how === 'turn',
      `${what}: the rule waits ${want} ms, the page asked for ${asked}`);
    assert.ok(g.drawnAt !== undefined, `${what}: the next frame started before a poll of the fence saw the frame drawn (${g.polls} polls)`);
    const odd = again.filter(([h, t]) => !(h === 'timeout' && t >= 1 && t <= 4));
    assert.ok(odd.length === 0,
      `${what}: ${odd.length} of ${again.length} polls of the fence came after ${JSON.stringify(odd[0])}, not a millisecond or so`);
    assert.ok(g.polls === g.asks.length, `${what}: ${g.polls} polls of the fence for ${g.asks.length} asks for a frame`);
    const drawing = g.drawnAt - g.firstPoll;
    assert.ok(g.polls - 1 <= drawing + grain, `${what}: ${g.polls} polls of the fence while the frame drew for ${drawing.toFixed(1)} ms`);
    assert.ok(g.startedAt - g.reading >= want - grain,
      `${what}: the next frame started ${(g.startedAt - g.reading).toFixed(1)} ms after the reading, the rule waits ${want} ms`);
    ++checked;
  }
  return { checked, next: from + i - 1 };
}
const readings = () => page.evaluate(() => window.gaps.length);

// Holds KEY down over several frames, the browser repeating it three times, then lets it go.
async function holdKey(key) {
  await page.keyboard.down(key);
  for (let i = 0; i < 3; ++i) {
    await settle(2);
    await page.keyboard.down(key);
  }
  await settle(2);
  await page.keyboard.up(key);
  await settle(3);
}

// The viewport point of drawing pixel (x, y), y up, and beside the canvas.
async function viewportPoint(x, y) {
  const box = await canvasBox();
  return { x: box.x + ((x + 0.5) * box.width) / 1024, y: box.y + ((767 - y + 0.5) * box.height) / 768, box };
}

test('the loading bar has its height and the controls their margins at every window size', async (t) => {
  t.after(() => page.setViewport({ width: 1600, height: 1000, deviceScaleFactor: 1 }));
  for (const [width, height] of [[640, 480], [800, 600], [1366, 768], [2560, 1440]]) {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    const at = await page.waitForFunction(
      (w, h) => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const [canvas, bar, fill, controls, button] = ['canvas', 'bar', 'fill', 'controls', 'fullscreen'].map(box);
        // Loaded and fitted to this window.
        if (!document.getElementById('bar').hidden || window.innerWidth !== w || canvas.bottom > h) return null;
        return { bar: [bar.top, bar.bottom], fill: [fill.height, fill.width, bar.width], controls: controls.left, button: button.right };
      },
      { timeout: 30000 },
      width,
      height,
    );
    const m = await at.jsonValue();
    assert.ok(m.fill[0] >= 6, `at ${width} x ${height} the loading bar's fill is ${m.fill[0]} px high`);
    assert.ok(m.bar[1] <= height, `at ${width} x ${height} the loading bar ends at ${m.bar[1]}, below the window`);
    assert.ok(m.fill[1] >= m.fill[2] - 4, `at ${width} x ${height} the loaded bar's fill is ${m.fill[1]} of ${m.fill[2]} px`);
    // 6 px at the least: a short window has the phone's layout, the controls beside the game
    // inside the page's 6 px padding.
    assert.ok(m.controls >= 6 && m.button <= width - 6,
      `at ${width} px the controls start at ${m.controls} and the Full screen button ends at ${m.button}`);
  }
});

test('the first click starts the game on its title screen', async () => {
  const cover = await page.waitForSelector('#cover', { visible: true, timeout: 120000 });
  await cover.click();
  await waitFor(60, 'title screen', onTitle);
});

let paceFrom = 0;
test('each frame on the title screen waits what the pacing rule gives for its readings', async () => {
  await until(() => window.gaps.length > 101);
  const { checked, next } = await checkPace(paceFrom);
  assert.ok(checked >= 99, `only ${checked} frames checked`);
  paceFrom = next;
});

let musicSrc;
let fromTitle;
test('a held key leaves the title once: the field shows, not paused', async () => {
  musicSrc = await srcOf(MUSIC);
  fromTitle = await soundCount();
  await holdKey(' ');
  await waitFor(30, 'the playing field', shopShown);
  await settle(5);
  assert.ok(pauseGone(await frame('held-space-from-title')), 'the repeats of the key that left the title paused');
  assert.equal(plays(await sounds(fromTitle), musicSrc).length, 1, 'the in-game music started more than once');
});

// The fade as SDL_mixer does it: linear over what has been played, from silence to the music's
// volume. Every volume set on the track since PLAY is checked against where the track stood.
async function checkFadeIn(play) {
  await until((p) => window.sounds.slice(p).some((s) => s.volume >= 12 / 128 && s.track === window.sounds[p].play), play, 60)
    .catch(() => assert.fail('the music was never set to its volume once started'));
  const log = await sounds(play);
  const ramp = log.filter((s) => s.volume !== undefined && s.track === log[0].play);
  for (const s of ramp) {
    const want = MUSIC_VOLUME * Math.min(1, Math.max(0, s.at / FADE_S));
    assert.ok(Math.abs(s.volume - want) <= MUSIC_VOLUME * 1e-3, `at ${s.at} s the volume is ${s.volume}, the fade gives ${want}`);
  }
  const between = ramp.filter((s) => s.volume > 0 && s.volume < MUSIC_VOLUME);
  assert.ok(between.length >= 3, `the volume went from silence to full in ${between.length} steps`);
}

test('leaving the title starts the in-game music from its beginning with a 3 s fade-in', async () => {
  const log = await sounds(fromTitle);
  const start = log.findIndex((s) => s.play === musicSrc);
  assert.ok(Math.abs(log[start].at) < 1e-3, `the in-game music started at ${log[start].at} s`);
  await checkFadeIn(fromTitle + start);
  const now = await music();
  assert.equal(now.src, musicSrc);
  assert.equal(now.paused, false);
});

test('a held Space pauses once', async () => {
  // Each repeat would toggle the pause again: four presses would leave it as it was.
  const paused = pauseShown(await frame('before-held-space'));
  await holdKey(' ');
  const toggled = await frame('held-space');
  assert.equal(pauseShown(toggled), !paused, `a held Space left the game ${paused ? '' : 'un'}paused (${toggled})`);
  if (paused) return;
  await page.keyboard.press(' ');
  await waitFor(30, 'the pause button gone', pauseGone);
});

test('each frame in play waits what the pacing rule gives for its readings', async () => {
  const at = await readings();
  await until((n) => window.gaps.length > n + 101, at);
  const { checked, next } = await checkPace(paceFrom);
  assert.ok(checked >= 100, `only ${checked} frames checked`);
  paceFrom = next;
});

// The stream's sound plays once a shot, so shots are counted from its plays.
let streamSrc;
const shotsSince = async (from) => plays(await sounds(from), streamSrc).filter((s) => !s.refused).length;
async function waitForShot(from, what) {
  await until((f) => window.sounds.slice(f.i).some((s) => s.play === f.src && !s.refused), { i: from, src: streamSrc }, 60).catch(() =>
    assert.fail(`no shot ${what}`));
}

// A test that fails with the button held lets it go for the next.
const letGo = (t) => t.after(() => mouseUp().catch(() => {}));

test('a held button keeps firing outside the canvas and back, and its release outside stops it', async (t) => {
  letGo(t);
  streamSrc = await srcOf(STREAM);
  // A turret at (864, 192) near the right edge, which reaches 300 px: the canvas's right edge
  // on its row is within reach, the window's right edge beyond it.
  await clickAt('icon');
  const spot = await viewportPoint(870, 200);
  await page.mouse.move(spot.x, spot.y);
  await mouseDown();
  await mouseUp();
  const inside = await viewportPoint(960, 200);
  const outside = { x: (await page.evaluate(() => window.innerWidth)) - 4, y: inside.y };
  const aimOutside = 1024 + ((outside.x - inside.box.x - inside.box.width) * 1024) / inside.box.width;
  assert.ok(aimOutside - 864 > 300, `the window's edge is only ${aimOutside - 864} px from the turret`);

  await page.mouse.move(inside.x, inside.y);
  let from = await soundCount();
  await mouseDown();
  await waitForShot(from, 'with the button held');
  await page.mouse.move(outside.x, outside.y, { steps: 5 });
  await settle(2);
  from = await soundCount();
  await waitForShot(from, 'outside the canvas, at its edge');
  await page.mouse.move(inside.x, inside.y, { steps: 5 });
  await settle(2);
  from = await soundCount();
  await waitForShot(from, 'back over the canvas');
  await page.mouse.move(outside.x, outside.y, { steps: 5 });
  await mouseUp();
  await settle(3);
  from = await soundCount();
  // The turret's cooldown is 1 s, 50 frames: held, it would fire within these.
  await settle(120);
  assert.equal(await shotsSince(from), 0, 'the turret went on firing after the release outside the canvas');
});

test('a refused play() in the middle of a wave leaves the game running, and sound comes back after a click', async (t) => {
  letGo(t);
  const inside = await viewportPoint(960, 200);
  await page.mouse.move(inside.x, inside.y);
  await refuse(true);
  let from = await soundCount();
  await mouseDown();
  await until((f) => window.sounds.slice(f.i).some((s) => s.play === f.src && s.refused), { i: from, src: streamSrc }, 60);
  await mouseUp();
  await settle(30);
  assert.equal(await page.$eval('#cover', (c) => c.hidden), true, 'the page covered the game');
  assert.equal(await page.$eval('#status', (s) => s.className), '', 'the page reported an error');
  await waitFor(30, 'the playing field', shopShown);
  await refuse(false);
  from = await soundCount();
  await mouseDown();
  await waitForShot(from, 'after the click');
  await mouseUp();
  const now = await music();
  assert.equal(now.paused, false, 'the music stopped');
});

let beforeR;
test('a held R restarts once, and the in-game music plays on as on the desktop', async () => {
  beforeR = await soundCount();
  await holdKey('r');
  await waitFor(30, 'the title screen after R', onTitle);
  assert.equal(plays(await sounds(beforeR), musicSrc).length, 0, 'a repeat of R left the title and started the music');
  const now = await music();
  assert.equal(now.src, musicSrc);
  assert.equal(now.paused, false);
});

test('leaving the title again starts the music from its beginning; refused, it comes back at the next click', async () => {
  const before = await music();
  assert.ok(before.at > 1, `the in-game music has played only ${before.at} s`);
  await refuse(true);
  const from = await soundCount();
  await clickAt('title');
  await waitFor(30, 'the playing field', shopShown);
  const [start] = plays(await sounds(from), musicSrc);
  assert.ok(start, 'the in-game music was not started');
  assert.ok(start.refused && Math.abs(start.at) < 1e-3, `the in-game music was started at ${start.at} s`);
  await settle(10);
  assert.equal((await music()).paused, true);
  assert.equal(await page.$eval('#cover', (c) => c.hidden), true, 'the page covered the game');

  await refuse(false);
  const retry = await soundCount();
  await moveTo('park');
  await mouseDown();
  await mouseUp();
  await until((src) => !SDL.music.audio.paused && SDL.music.audio.src === src, musicSrc).catch(() =>
    assert.fail('the refused music did not play after the click'));
  const [again] = plays(await sounds(retry), musicSrc);
  assert.ok(Math.abs(again.at) < 1e-3, `the in-game music came back at ${again.at} s`);
  await checkFadeIn(from + (await sounds(from)).findIndex((s) => s.play === musicSrc));
});

test('the attribute stack restores dithering', async () => {
  const kept = await page.evaluate(() => {
    const on = GLctx.isEnabled(GLctx.DITHER);
    _glPushAttrib(0x0001 /* GL_CURRENT_BIT */);
    _glDisable(0x0bd0 /* GL_DITHER */);
    const off = GLctx.isEnabled(GLctx.DITHER);
    _glPopAttrib();
    return [on, off, GLctx.isEnabled(GLctx.DITHER)];
  });
  assert.deepEqual(kept, [true, false, true]);
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});

test('opened from a file, the page says that the game must be served, and how', async () => {
  const local = await browser.newPage();
  await local.goto(`file://${process.env.QUOLT_DIST}/web/index.html`);
  await local.waitForFunction(() => /scripts\/web --serve/.test(document.getElementById('cover').innerText), { timeout: 30000 });
  const said = await local.$eval('#status', (s) => s.textContent);
  assert.match(said, /must be served by a web server.*scripts\/web --serve.*any static web server/);
  await local.close();
});
