// Times the page in headless chromium (software WebGL): the main loop's frames per second
// over 10 s at the title screen, at wave 1 and with a crowd of grunts (the bench page), and
// the time from opening the page to its first frame of the title screen. Prints one JSON
// object per measurement.
//   node page-bench.mjs PAGE_URL BENCH_URL GRUNTS
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { loadavg } from 'node:os';

const [pageUrl, benchUrl, grunts] = process.argv.slice(2);
const SECONDS = 10;
const asRoot = process.getuid?.() === 0;
const browser = await puppeteer.launch({
  browser: 'chrome',
  headless: true,
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  args: [
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Without its sandbox only as root, where chromium refuses it.
    ...(asRoot ? ['--no-sandbox'] : []),
  ],
});

// Opens a page, clicks its cover as soon as it shows and waits for the first frame.
async function open(url, init, arg) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  if (init) await page.evaluateOnNewDocument(init, arg);
  await page.goto(url);
  await (await page.waitForSelector('#cover', { visible: true, timeout: 120000 })).click();
  await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.currentFrameNumber > 0, {
    timeout: 120000,
  });
  return page;
}

// Frames the main loop ran over SECONDS of the page's own clock, and the median and 95th
// percentile of the script time of one frame (the game's frame as the loop calls it): what
// is left of the 20 ms is the headroom, whatever the timer adds between frames.
async function fps(page) {
  const start = await page.evaluate(() => {
    window.benchTimes = [];
    const runIter = Browser.mainLoop.runIter;
    Browser.mainLoop.runIter = function (frame) {
      const t = performance.now();
      runIter.call(this, frame);
      window.benchTimes.push(performance.now() - t);
    };
    return [performance.now(), Browser.mainLoop.currentFrameNumber];
  });
  await new Promise((done) => setTimeout(done, SECONDS * 1000));
  const end = await page.evaluate(() => [performance.now(), Browser.mainLoop.currentFrameNumber]);
  const times = (await page.evaluate(() => window.benchTimes)).sort((a, b) => a - b);
  const at = (q) => Number(times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2));
  return { fps: Number((((end[1] - start[1]) * 1000) / (end[0] - start[0])).toFixed(1)), frameMs: at(0.5), frameMs95: at(0.95) };
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
const report = (o) => console.log(JSON.stringify(o));

// The title screen, and the time to it: the data download (from 127.0.0.1), the start-up
// and the first frame, with the cover clicked as soon as it shows.
{
  const before = load();
  const page = await open(pageUrl);
  const title = await page.evaluate(() => performance.now());
  const ready = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
  report({ scene: 'time to title', ms: title, loadEventMs: ready, load: before });
  report({ scene: 'title', ...(await fps(page)), load: before, loadAfter: load() });
  // Wave 1, as a player starts it: a click on the title screen.
  const box = await (await page.$('#canvas')).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height * 0.75);
  const b = load();
  report({ scene: 'wave 1', ...(await fps(page)), load: b, loadAfter: load() });
  await page.close();
}
{
  const page = await open(benchUrl, (n) => {
    window.Module = { benchGrunts: n };
  }, Number(grunts));
  const b = load();
  const rate = await fps(page);
  const left = await page.evaluate(() => Module._benchActiveGrunts());
  // The crowd as the page drew it, for a look.
  if (process.env.BENCH_SHOT) await (await page.$('#canvas')).screenshot({ path: process.env.BENCH_SHOT });
  report({ scene: `${grunts} grunts`, ...rate, gruntsAtEnd: left, load: b, loadAfter: load() });
  await page.close();
}
await browser.close();
