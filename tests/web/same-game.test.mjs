// The page plays as the desktop game does, beyond its frames: the main loop's pacing rule, the
// start at the cover's click waiting on nothing else, the sound mixed as SDL_mixer mixes it
// (its channels, volumes, looped music and fade-in), no key repeat, the held button outside the
// canvas, sound held back without ending the game, the dithering shim, and the page around the
// canvas (its loading bar and margins at every window size, and the advice when it is opened
// from a file).
// Run by run.sh, once in each engine.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  browser, canvasBox, clickAt, close, frame, mixer, mouseDown, mouseUp, moveTo, onTitle, openPage, page, pauseGone,
  pauseShown, press, problems, refuseSound, settle, shopShown, until, waitFor,
} from './lib.mjs';

// Runs in the page before its scripts: records, for each frame, from its reading (the page tells
// it) to the next frame's first drawing, every time the page asks the browser to start a frame
// (after a frame, for the rule's wait; past it, again while the frame is not drawn yet) and its
// polls of the frame's fence. The fence's first poll is told that the frame is not drawn, as a
// slow renderer would tell it, so that every frame shows whether the page waits for its drawing.
// Also records every sound source started with when and where in its buffer, every connection
// between audio nodes, the first mouse button pressed (the cover's click), and every media
// element made; the media's canplaythrough is never heard, as WebKit never fires it.
// window.gainTo(node) is the gain from NODE to the speakers, through the gain nodes it is
// connected to (NaN if it branches or never reaches them).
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
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when, offset) {
    window.sounds.push({ source: this, when, at: offset || 0 });
    return start.apply(this, arguments);
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    (this.connectedTo ??= []).push(to);
    return connect.call(this, to, ...rest);
  };
  window.gainTo = (node) => {
    let gain = 1;
    for (; node.connectedTo; node = node.connectedTo[0]) {
      if (node.connectedTo.length !== 1) return NaN;
      if (node instanceof GainNode) gain *= node.gain.value;
    }
    return node === node.context.destination ? gain : NaN;
  };
  window.pressed = null;
  document.addEventListener('mousedown', () => (window.pressed ??= performance.now()), true);
  window.media = 0;
  const Audio = window.Audio;
  window.Audio = function (...args) {
    ++window.media;
    return new Audio(...args);
  };
  const create = Document.prototype.createElement;
  Document.prototype.createElement = function (name, ...rest) {
    if (/^(audio|video)$/i.test(name)) ++window.media;
    return create.call(this, name, ...rest);
  };
  const listen = EventTarget.prototype.addEventListener;
  EventTarget.prototype.addEventListener = function (type, ...rest) {
    if (type !== 'canplaythrough') return listen.call(this, type, ...rest);
  };
}

before(() => openPage({ init: recorder }));
after(() => close());

const TITLE_MUSIC = 'Assets/music/QuoltDefense_TitleScreen.mp3';
const MUSIC = 'Assets/music/Gladiators_Dubstep_RMX_v1.mp3';
const STREAM = 'Assets/sfx/WaterStream.wav';
const MUSIC_LEVEL = 12; // Mix_VolumeMusic at the title screen, of 128
const CHANNELS = 10; // Mix_AllocateChannels
const CHANNEL_VOLUME = 10 / 128; // Mix_Volume of every channel
// Every source started from entry FROM on: the file its buffer holds, and where in it.
const sounds = (from = 0) =>
  page.evaluate((i) => window.sounds.slice(i).map((s) => ({ play: Module.mixer.fileOf(s.source.buffer), at: s.at })), from);
const soundCount = () => page.evaluate(() => window.sounds.length);
const plays = (log, file) => log.filter((s) => s.play === file);
const running = (after) =>
  until(() => Module.mixer.state() === 'running').catch(() => assert.fail(`the sound did not come back after the ${after}`));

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

// Loaded, the page starts the game at the click: nothing but the cover holds its start then (no
// sound waits for a media element, which WebKit would hold for 10 s), its first frame is the
// title and the title music plays. How long the first frame takes is the machine's (about a
// second on an idle one) and only reported: a loaded machine may take longer.
test('the first click starts the game on its title screen, waiting on nothing else, and its music', async (t) => {
  const cover = await page.waitForSelector('#cover', { visible: true, timeout: 120000 });
  // Emscripten's count of what the start waits for: the cover's alone, once the data is in.
  await until(() => runDependencies === 1, undefined, 60);
  await cover.click();
  await until(() => window.gaps.length > 0);
  const [pressed, first] = await page.evaluate(() => [window.pressed, window.gaps[0].reading]);
  t.diagnostic(`the first frame came ${(first - pressed).toFixed(1)} ms after the click`);
  await waitFor(60, 'title screen', onTitle);
  assert.equal(await page.evaluate(() => window.media), 0, 'media elements were made');
  await until(() => Module.mixer.state() === 'running' && SDL.audioContext.currentTime > 0);
  await until((file) => Module.mixer.music().sound === file, TITLE_MUSIC);
  const music = await mixer('music');
  assert.equal(music.volume, MUSIC_LEVEL / 128);
  assert.equal(music.loop, true);
});

// SDL_mixer plays a sound asked for on any channel on the first free one of the channels the
// game allocated, and drops it with "No free channels available" when none is free. The graph
// as the page connected it plays ten sources, each through a gain of its own at the channel's
// volume; the mixer's view of it has each channel playing the sound.
test('twelve sounds asked at once: ten play, one a channel at its volume, and two are dropped', async () => {
  const asked = await page.evaluate((file) => {
    const chunk = Module.mixer.chunk(file);
    const from = window.sounds.length;
    const channels = [];
    for (let i = 0; i < 12; ++i) channels.push(_Mix_PlayChannelTimed(-1, chunk, 0, -1));
    const started = window.sounds.slice(from);
    return {
      channels,
      error: UTF8ToString(_SDL_GetError()),
      sources: started.map((s) => ({ sound: Module.mixer.fileOf(s.source.buffer), gain: window.gainTo(s.source) })),
      gains: new Set(started.map((s) => s.source.connectedTo[0])).size,
      view: Module.mixer.channels(),
    };
  }, STREAM);
  assert.deepEqual(asked.channels, [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -1]);
  assert.equal(asked.error, 'No free channels available');
  assert.deepEqual(asked.sources, Array(CHANNELS).fill({ sound: STREAM, gain: CHANNEL_VOLUME }));
  assert.equal(asked.gains, CHANNELS);
  assert.deepEqual(asked.view, Array(CHANNELS).fill({ volume: CHANNEL_VOLUME, sound: STREAM }));
  // Each channel is free again once its sound has played.
  await until(() => Module.mixer.channels().every((c) => c.sound === null));
  assert.equal(await page.evaluate((file) => _Mix_PlayChannelTimed(-1, Module.mixer.chunk(file), 0, -1), STREAM), 0);
});

let paceFrom = 0;
test('each frame on the title screen waits what the pacing rule gives for its readings', async () => {
  await until(() => window.gaps.length > 101);
  const { checked, next } = await checkPace(paceFrom);
  assert.ok(checked >= 99, `only ${checked} frames checked`);
  paceFrom = next;
});

let fromTitle;
test('a held key leaves the title once: the field shows, not paused', async () => {
  fromTitle = await soundCount();
  await holdKey(' ');
  await waitFor(30, 'the playing field', shopShown);
  await settle(5);
  assert.ok(pauseGone(await frame('held-space-from-title')), 'the repeats of the key that left the title paused');
  assert.equal(plays(await sounds(fromTitle), MUSIC).length, 1, 'the in-game music started more than once');
});

// SDL_mixer 1.2's fade-in (music.c): each audio callback, of 1024 frames at 44100 Hz (as the
// game opens the mixer), steps the fade once, to level * step / steps in whole volume levels,
// with steps the fade's 3000 ms over the callback's whole milliseconds (23): from the track's
// start, callback k plays at level * k / steps, up to the last step's full level.
const CALLBACK_S = 1024 / 44100;
const FADE_STEPS = Math.floor(3000 / Math.floor((1024 * 1000) / 44100));
const fadeLevel = (t) => Math.floor((MUSIC_LEVEL * Math.min(FADE_STEPS, Math.floor(t / CALLBACK_S) + 1)) / FADE_STEPS);

// The gain from the music's source to the speakers, sampled at each of the page's animation
// frames through the rest of the fade and read at the audio clock's time, is SDL_mixer's level
// for that time in the track (within 20 ms, the clock and the gain being read a render quantum
// or so apart).
async function checkFadeIn() {
  const samples = await page.evaluate(
    ([file, s]) =>
      new Promise((done) => {
        const music = window.sounds.findLast((sound) => Module.mixer.fileOf(sound.source.buffer) === file);
        const samples = [];
        (function sample() {
          samples.push([SDL.audioContext.currentTime - music.when, window.gainTo(music.source) * 128]);
          if (samples.at(-1)[0] < s) requestAnimationFrame(sample);
          else done(samples);
        })();
      }),
    [MUSIC, FADE_STEPS * CALLBACK_S + 0.2],
  );
  for (const [t, level] of samples) {
    const near = [t - 0.02, t, t + 0.02].map((u) => fadeLevel(Math.max(0, u)));
    assert.ok(near.some((l) => Math.abs(level - l) < 1e-4), `${t.toFixed(3)} s into the track the music is at ${level} of 128, SDL_mixer's fade at ${near[1]}`);
  }
  // Where the page got here late (a loaded machine), little or none of the fade is left to
  // sample; from its first half on, the music passes many levels on its way up.
  const between = new Set(samples.map(([, level]) => level).filter((level) => level > 0 && level < MUSIC_LEVEL));
  if (samples[0][0] < (FADE_STEPS * CALLBACK_S) / 2)
    assert.ok(between.size >= 3, `the music went to its level in ${between.size} steps`);
  assert.equal(samples.at(-1)[1], MUSIC_LEVEL);
}

// The music loops its whole buffer (the graph loops a buffer sample for sample) and the
// buffer neither starts nor ends in silence; its last sample leads to its first as smoothly as
// the samples before it follow one another.
test('leaving the title starts the in-game music from its beginning with a 3 s fade-in, looped without a gap', async () => {
  const log = await sounds(fromTitle);
  const start = log.findIndex((s) => s.play === MUSIC);
  assert.equal(log[start].at, 0, `the in-game music started at ${log[start].at} s`);
  const music = await mixer('music');
  assert.equal(music.sound, MUSIC);
  assert.deepEqual([music.loop, music.loopStart, music.loopEnd], [true, 0, 0]);
  const join = await page.evaluate((i) => {
    const data = window.sounds[i].source.buffer.getChannelData(0);
    const n = data.length;
    const w = Math.round(window.sounds[i].source.buffer.sampleRate / 100);
    const rms = (from) => Math.sqrt(data.slice(from, from + w).reduce((sum, v) => sum + v * v, 0) / w);
    let step = 0;
    for (let k = n - w; k + 1 < n; ++k) step = Math.max(step, Math.abs(data[k + 1] - data[k]));
    return { head: rms(0), tail: rms(n - w), join: Math.abs(data[0] - data[n - 1]), step };
  }, fromTitle + start);
  assert.ok(join.head > 0.01 && join.tail > 0.01, `the track's first and last 10 ms have RMS ${join.head} and ${join.tail}`);
  assert.ok(join.join <= join.step, `the loop jumps by ${join.join}, the track's samples by ${join.step} at most`);
  await checkFadeIn();
  assert.equal(await mixer('state'), 'running');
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
const shotsSince = async (from) => plays(await sounds(from), STREAM).length;
async function waitForShot(from, what) {
  await until((f) => window.sounds.slice(f.i).some((s) => Module.mixer.fileOf(s.source.buffer) === f.file), { i: from, file: STREAM }, 60)
    .catch(() => assert.fail(`no shot ${what}`));
}

// A test that fails with the button held lets it go for the next.
const letGo = (t) => t.after(() => mouseUp().catch(() => {}));

test('a held button keeps firing outside the canvas and back, and its release outside stops it', async (t) => {
  letGo(t);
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

// Held back, the sound is dropped (a shot plays none) while the game plays on; the click or key
// it was held back at changes nothing, and the next one brings it back.
test('sound held back in the middle of a wave leaves the game running silent, and comes back at the next click or key', async (t) => {
  letGo(t);
  t.after(() => refuseSound(false));
  const inside = await viewportPoint(960, 200);
  await page.mouse.move(inside.x, inside.y);
  const click = async () => {
    await mouseDown();
    await mouseUp();
  };
  for (const [how, gesture] of [['click', click], ['key', () => press('a')]]) {
    await refuseSound(true);
    const from = await soundCount();
    // The turret fires once a second, 50 frames.
    await mouseDown();
    await settle(60);
    await mouseUp();
    assert.equal(await shotsSince(from), 0, `a shot played a sound held back (${how})`);
    await gesture();
    await settle(5);
    assert.equal(await mixer('state'), 'suspended', `the sound held back came at a ${how}`);
    assert.equal(await page.$eval('#cover', (c) => c.hidden), true, 'the page covered the game');
    assert.equal(await page.$eval('#status', (s) => s.className), '', 'the page reported an error');
    await waitFor(30, 'the playing field', shopShown);
    await refuseSound(false);
    await gesture();
    await running(how);
    const again = await soundCount();
    await mouseDown();
    await waitForShot(again, `after the ${how}`);
    await mouseUp();
    assert.equal((await mixer('music')).sound, MUSIC, 'the music stopped');
  }
});

let beforeR;
test('a held R restarts once, and the in-game music plays on as on the desktop', async () => {
  beforeR = await soundCount();
  await holdKey('r');
  await waitFor(30, 'the title screen after R', onTitle);
  assert.equal(plays(await sounds(beforeR), MUSIC).length, 0, 'a repeat of R left the title and started the music');
  assert.equal((await mixer('music')).sound, MUSIC);
});

// Held back, the music waits at its start, and comes from there, with its fade-in, at the next click.
test('leaving the title again starts the music from its beginning; held back, it comes at the next click', async (t) => {
  t.after(() => refuseSound(false));
  const played = await page.evaluate(
    (file) => SDL.audioContext.currentTime - window.sounds.findLast((s) => Module.mixer.fileOf(s.source.buffer) === file).when,
    MUSIC,
  );
  assert.ok(played > 1, `the in-game music has played only ${played} s`);
  await refuseSound(true);
  const from = await soundCount();
  await clickAt('title');
  await waitFor(30, 'the playing field', shopShown);
  const started = plays(await sounds(from), MUSIC);
  assert.equal(started.length, 1, 'the in-game music was not started once');
  assert.equal(started[0].at, 0, `the in-game music was started at ${started[0].at} s`);
  await settle(10);
  assert.equal(await mixer('state'), 'suspended');
  assert.equal(await page.$eval('#cover', (c) => c.hidden), true, 'the page covered the game');

  await refuseSound(false);
  await moveTo('park');
  await mouseDown();
  await mouseUp();
  await running('click');
  assert.equal(plays(await sounds(from), MUSIC).length, 1, 'the music was started again');
  await checkFadeIn();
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
