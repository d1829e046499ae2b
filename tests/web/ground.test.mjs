// The page's switch for the ground's copy: by default the game keeps the drawn ground as a
// copy of the frame, and ?ground-copy=off reaches the game, which then never copies a frame
// and draws the tiles on every one. Run by run.sh, once in each engine.
import assert from 'node:assert/strict';
import { after, test } from 'node:test';
import { PAGE_URL, close, openPage, page, playFromCover, settle, shown } from './lib.mjs';

after(() => close());

for (const { query, copied } of [
  { query: '', copied: true },
  { query: '?ground-copy=off', copied: false },
]) {
  test(`the playing field ${copied ? 'keeps' : 'never takes'} a copy of its ground${query && ` with ${query}`}`, async () => {
    await openPage({ url: PAGE_URL + query });
    const cover = await shown('#cover', 120);
    // The game makes its context once the cover is clicked: every copy it takes is counted.
    await page.evaluate(() => {
      window.groundCopies = 0;
      const copy = WebGL2RenderingContext.prototype.copyTexSubImage2D;
      WebGL2RenderingContext.prototype.copyTexSubImage2D = function (...args) {
        window.groundCopies += 1;
        return copy.apply(this, args);
      };
    });
    await playFromCover(cover);
    await settle(10);
    const copies = await page.evaluate(() => window.groundCopies);
    if (copied) assert.ok(copies >= 1, `the ground was copied ${copies} times`);
    else assert.equal(copies, 0, 'frames copied with the copy switched off');
    await page.close();
  });
}
