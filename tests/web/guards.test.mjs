// What the steps of page.test.mjs, at its one window size, cannot tell from a working page:
// start-up on a heap of garbage, the ground a few frames into the game, the mouse at canvas
// sizes where the browser's own scaling puts the pointer a pixel short, and the frames after
// Escape.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  PAGE_URL, WHOLE,
  canvasBox, clickAt, close, frame, numbers, openPage, page, pauseShown, playFromCover, press, probe, problems,
  sameAsDesktop, settle, shown, until, waitFor,
} from './lib.mjs';

// Where the game's heap starts: the initial stack pointer, the wasm file's first global (the
// stack lies below the heap, above the static data).
async function heapStart() {
  const wasm = new Uint8Array(await (await fetch(new URL('quolt-defense.wasm', PAGE_URL))).arrayBuffer());
  let at = 8;
  const leb = (signed) => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = wasm[at++];
      value |= (byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80);
    return signed && shift < 32 && byte & 0x40 ? value | (-1 << shift) : value >>> 0;
  };
  while (at < wasm.length) {
    const section = wasm[at++];
    const end = leb() + at;
    // The global section: a count, then the first global's type, mutability and i32.const.
    if (section === 6 && leb() > 0 && wasm[at] === 0x7f && wasm[at + 1] === 1 && wasm[at + 2] === 0x41) {
      at += 3;
      return leb(true);
    }
    at = end;
  }
  throw new Error('no stack pointer in the wasm file');
}

// Runs in the page before its scripts: once the game's memory exists and before any of the
// game's code has run (Module.preRun), every byte above `start` is set to 0xA5, so that what
// the game reads of memory nobody wrote is garbage, never the zeros of fresh memory.
function patternedHeap(start) {
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const native = WebAssembly[name];
    WebAssembly[name] = async function (...args) {
      const result = await native.apply(this, args);
      const exports = (result.instance || result).exports;
      window.gameMemory = Object.values(exports).find((e) => e instanceof WebAssembly.Memory);
      return result;
    };
  }
  window.Module = {
    preRun: [
      () => {
        const bytes = new Uint8Array(window.gameMemory.buffer);
        bytes.fill(0xa5, start);
        window.heapPatterned = bytes.length - start;
      },
    ],
  };
}

before(async () => openPage({ init: `(${patternedHeap})(${await heapStart()})` }));
after(() => close());

// Emscripten's SDL leaves most of what it allocates unwritten (its SDL_GetVideoInfo fills in the
// canvas's size alone): start-up must read none of it, nor refuse the page on what it finds.
test('the game starts on a heap of garbage, with no refusal', async () => {
  await playFromCover(await shown('#cover', 120));
  assert.ok((await page.evaluate(() => window.heapPatterned)) > 1 << 20, 'the heap was filled before start-up');
  assert.equal(await page.$eval('#cover', (c) => c.className), '', 'the cover shows an error');
});

// Strips of the map that are grass in every game: the sand patches lie in the corners and
// round the tower. The HUD leaves them bare; the first grunt, if it has walked in yet, moves
// a strip's mean colour by a level or two at most.
const GRASS = [
  ['grass below the tower', [480, 0, 160, 224]],
  ['grass above the tower', [480, 576, 160, 192]],
  ['grass right of the tower', [704, 352, 192, 96]],
];

test('a few frames into the game the ground is the one the desktop draws', async () => {
  // The first frame draws the tiles; the ones after it draw the copy of them the page keeps.
  await settle(5);
  const f = await frame('ground');
  for (const [what, region] of GRASS) sameAsDesktop(f, 'field', what, region);
});

// Canvas widths at which the ratio of drawing to CSS pixels, rounded, puts a pointer exactly
// on a grid line a pixel short (Emscripten's own scaling) or lands on it exactly (800), and
// the grid lines, in drawing pixels, that a CSS pixel's corner falls on there.
const SIZES = [
  { width: 644, columns: [512] },
  { width: 784, columns: [384, 768] },
  { width: 800, columns: [512] },
  { width: 1288, columns: [512] },
];
// The drawing row the pointer stays on: mid-cell, so that only the column moves the preview.
const ROW = 400;

// Shows the canvas WIDTH CSS pixels wide: a window that wide and tall enough that its width
// sets the canvas's size.
async function showCanvas(width) {
  let windowWidth = width + 22;
  for (let attempt = 0; attempt < 3; ++attempt) {
    await page.setViewport({ width: windowWidth, height: Math.ceil(width * 0.75) + 400, deviceScaleFactor: 1 });
    await until((w) => window.innerWidth === w, windowWidth);
    // The page fits the canvas on the resize, before the next animation frame.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done())));
    const box = await canvasBox();
    if (box.width === width) return box;
    windowWidth += width - box.width;
  }
  assert.fail(`no window shows the canvas ${width} px wide`);
}

test('the mouse reaches the game at the very pixel it points at, at every canvas size', async () => {
  // Paused, only the mouse changes the picture: the turret preview snaps to the 32 px cell
  // under the pointer, and its reach disc's left edge lies 300 px left of that cell.
  await press('Space');
  await waitFor(30, 'the pause button', pauseShown);
  await settle();
  const none = await frame('preview-none');
  await clickAt('icon');
  // Handled before the canvas changes size: the game reads where a click was only then.
  await settle();
  const discLeft = async (x, y, name) => {
    await page.mouse.move(x, y);
    await settle();
    const f = await frame(name);
    let box;
    try {
      box = probe('bounds', none, f, 3, WHOLE);
    } catch {
      assert.fail(`no preview drawn at (${x}, ${y}) (${f})`);
    }
    return numbers(box)[0];
  };
  try {
    for (const { width, columns } of SIZES) {
      const box = await showCanvas(width);
      const y = Math.round(box.y + (ROW * box.height) / 768);
      for (const column of columns) {
        const x = box.x + (column * box.width) / 1024;
        assert.ok(Number.isInteger(x), `no CSS pixel's corner lies on drawing column ${column} at ${width} px`);
        // The CSS pixel on the grid line, and the one before it, a cell to the left.
        for (const [at, cell] of [[x, column], [x - 1, column - 32]]) {
          const left = await discLeft(at, y, `preview-${width}-${at - box.x}`);
          assert.ok(
            Math.abs(left - (cell - 300)) <= 2,
            `at CSS pixel ${at - box.x} of ${width} the preview's disc starts at ${left}, not at ${cell - 300}: ` +
              `the game got another cell than ${cell}`,
          );
        }
      }
    }
  } finally {
    await page.setViewport({ width: 1600, height: 1000, deviceScaleFactor: 1 });
  }
});

test('after Escape the page draws no more frames', async () => {
  // Every drawing call on the canvas's context, counted from the page's side.
  await page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl2');
    window.quoltDraws = 0;
    for (const name of ['clear', 'drawArrays', 'drawElements']) {
      const call = gl[name];
      gl[name] = function (...args) {
        window.quoltDraws += 1;
        return call.apply(this, args);
      };
    }
  });
  // The draws in a second and thirty animation frames, whichever is longer: at 50 frames a
  // second the game draws in every such span.
  const drawsWhileWaiting = () =>
    page.evaluate(async () => {
      const start = window.quoltDraws;
      const second = new Promise((done) => setTimeout(done, 1000));
      const frames = new Promise((done) => {
        let n = 0;
        const next = () => (++n >= 30 ? done() : requestAnimationFrame(next));
        requestAnimationFrame(next);
      });
      await Promise.all([second, frames]);
      return window.quoltDraws - start;
    });
  assert.ok((await drawsWhileWaiting()) > 0, 'the game draws before Escape');
  await press('Escape');
  await until(() => document.getElementById('status').textContent.includes('Thanks for playing: reload to play again'));
  assert.equal(await drawsWhileWaiting(), 0, 'draws after the game ended');
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});
