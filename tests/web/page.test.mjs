// The browser build played in a headless browser (QUOLT_BROWSER, see lib.mjs) through the
// same steps, at the same mouse points, as native-frames.sh plays the desktop game, and each
// step's frame compared with the desktop game's. Run by run.sh, which builds the page, serves
// it and takes the desktop frames first.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  COUNTER, PAUSE, POINTS, SHOP, TOWER, WHOLE, GRUNT,
  canvasBox, clickAt, close, eachDesktop, frame, frameAfterPress, hidden, heldFrame, img, money, mouseUp,
  moveTo, numbers, onTitle, openPage, page, pauseGone, pauseShown, pointOf, press, probe, problems, sameAsDesktop,
  sameBeamsAsDesktop, settle, shopShown, shown, textOf, until, waitFor,
} from './lib.mjs';

before(() => openPage());
after(() => close());

test('the cover says "Click to play" and the first click starts the game on its title screen', async () => {
  const cover = await shown('#cover', 120);
  assert.match(await textOf('#cover'), /Click to play/);
  // A click before the data is in starts the game once it is.
  await cover.click();
  await hidden('#cover');
  const f = await waitFor(60, 'title screen', onTitle);
  sameAsDesktop(f, 'title', 'title frame', WHOLE);
  // The click is what lets the browser play sound: the game's audio runs from then on.
  await until(() => SDL.audioContext?.state === 'running' && SDL.audioContext.currentTime > 0);
});

test('a click leaves the title screen for the playing field', async () => {
  await clickAt('title');
  const f = await waitFor(60, 'playing field with the shop panel', shopShown);
  for (const [what, region, mask] of [
    ['shop panel', SHOP, 'WeaponPanel_128x256.png'],
    ['counter', COUNTER],
    ['water tower', TOWER, 'QuoltTower_back_128.PNG'],
  ]) {
    sameAsDesktop(f, 'field', what, region, mask);
  }
  assert.equal(money(f), '002000');
});

// The page's buttons that send the game keys, as they show: 'visible' or 'hidden'.
const keyButtons = () => page.$$eval('#buttons .key', (all) => all.map((b) => getComputedStyle(b).visibility));

test("the page's own Pause is no keyboard: a click on it leaves the buttons, and it says Resume while paused", async () => {
  await page.click('#pause');
  await waitFor(30, 'the pause button', pauseShown);
  assert.equal(await textOf('#pause'), 'Resume');
  await page.click('#pause');
  await waitFor(30, 'the pause button gone', pauseGone);
  assert.equal(await textOf('#pause'), 'Pause');
  assert.deepEqual(await keyButtons(), ['visible', 'visible', 'visible'], "a click on Pause hid the keys' buttons");
});

// The window at WIDTH x HEIGHT, and the page's layout after its next two animation frames.
async function windowOf(width, height) {
  await page.setViewport({ width, height, deviceScaleFactor: 1 });
  await until(([w, h]) => innerWidth === w && innerHeight === h, [width, height]);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

test('Space shows the pause button; the first key hides the keys\' buttons, and the game keeps its size', async () => {
  // A laptop's window, where the controls' lines wrap beside the buttons but would not without
  // them, and the game's height is what the lines below it leave.
  await windowOf(1200, 800);
  try {
    const box = await canvasBox();
    await press('Space');
    const f = await waitFor(30, 'the pause button', pauseShown);
    sameAsDesktop(f, 'paused', 'pause button', PAUSE, 'PauseButton_64.png');
    await windowOf(1200, 800);
    assert.deepEqual(await canvasBox(), box, 'the canvas changed its size when the buttons went');
    assert.deepEqual(await keyButtons(), ['hidden', 'hidden', 'hidden'], "the keys' buttons stay after a key");
  } finally {
    await windowOf(1600, 1000);
  }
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
  await press('Space');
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
  let f;
  try {
    f = await frameAfterPress('beams', heldFrame());
  } finally {
    await mouseUp();
  }
  sameBeamsAsDesktop(before, f);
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
  await press('r');
  const f = await waitFor(30, 'title screen after R', onTitle);
  sameAsDesktop(f, 'title-again', 'title frame', WHOLE);
});

test('Escape in full screen ends the game out of full screen, and the page says how to play again', async () => {
  const thanks = () => document.getElementById('status').textContent.includes('Thanks for playing: reload to play again');
  await page.click('#fullscreen');
  await until(() => document.fullscreenElement === document.getElementById('stage'));
  await press('Escape');
  // Where the browser takes this Escape to leave full screen (Firefox), the game goes on and
  // the next Escape ends it; where the game gets it, the page leaves full screen itself.
  await until(() => !document.fullscreenElement);
  if (!(await page.evaluate(thanks))) {
    await settle();
    await press('Escape');
  }
  await until(thanks);
});

// Last of the page's steps: through WebKitGTK's WebDriver a right-click leaves the clicks after it
// on the page's buttons unheard.
test('a right-click on the game opens no browser menu', async () => {
  await page.evaluate(() => {
    window.quoltMenus = [];
    document.addEventListener('contextmenu', (e) => window.quoltMenus.push(e.defaultPrevented));
  });
  const { x, y } = await pointOf('park');
  await page.mouse.click(x, y, { button: 'right' });
  await until(() => window.quoltMenus.length > 0);
  assert.deepEqual(await page.evaluate(() => window.quoltMenus), [true], 'the browser may open its menu over the game');
});

test('no uncaught exception and no console error', () => {
  assert.deepEqual(problems, []);
});
