// Times the page in headless chromium and firefox (software WebGL: SwiftShader, Mesa's llvmpipe):
// the game's steps per second (one a frame of the main loop) over 10 s at the title screen, at
// wave 1 and with a crowd of grunts (the bench page), and the time from opening the page to its
// first frame of the title screen. Prints one JSON object per measurement, then, given the
// desktop game's own (one JSON object a line, as bench/game_steps.cpp prints them), the page's
// beside the desktop's. With BENCH_SHOT=PREFIX, the crowd as each engine drew it is kept in
// PREFIX-ENGINE.png.
//   node page-bench.mjs PAGE_URL BENCH_URL GRUNTS [DESKTOP.jsonl]
import puppeteer from 'puppeteer-core';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';

const [pageUrl, benchUrl, grunts, desktopFile] = process.argv.slice(2);
const SECONDS = 10;
const ENGINES = ['chromium', 'firefox'];
const onPath = (name) => execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();

// As the browser tests launch them (tests/web/lib.mjs): chromium's sandbox is off only as root,
// where it refuses to start; headless firefox offers WebGL 2 on Mesa only through EGL with WebGL
// forced on, and sound only on its mock device.
function launch(engine) {
  if (engine === 'firefox')
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: onPath('firefox-esr'),
      headless: true,
      extraPrefsFirefox: { 'webgl.force-enabled': true, 'media.cubeb.force_mock_context': true },
      env: { ...process.env, MOZ_WEBGL_FORCE_EGL: '1' },
    });
  return puppeteer.launch({
    browser: 'chrome',
    executablePath: onPath('chromium'),
    headless: true,
    args: [
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens a page, clicks its cover as soon as it shows and waits for the first frame.
async function open(browser, url, init, arg) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1600, height: 1000 });
  if (init) await page.evaluateOnNewDocument(init, arg);
  await page.goto(url);
  const cover = await page.waitForSelector('#cover', { visible: true, timeout: 120000 });
  await cover.click();
  await page.waitForFunction(() => typeof Browser !== 'undefined' && Browser.mainLoop.currentFrameNumber > 0, {
    timeout: 120000,
  });
  return page;
}

// Frames the main loop ran over SECONDS of the page's own clock, each one step of the game,
// the median and 95th percentile of the script time of one frame as the loop calls it (the
// events, the step and the GL calls, not the drawing, which the browser does in another
// process), and then how far the drawing is behind the game: the time a pixel takes to read
// back, which waits for every frame asked for to be drawn.
async function stepRate(page) {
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
  await sleep(SECONDS * 1000);
  const end = await page.evaluate(() => [performance.now(), Browser.mainLoop.currentFrameNumber]);
  const behindMs = await page.evaluate(() => {
    const t = performance.now();
    GLctx.readPixels(0, 0, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, new Uint8Array(4));
    return Number((performance.now() - t).toFixed(1));
  });
  const times = (await page.evaluate(() => window.benchTimes)).sort((a, b) => a - b);
  const at = (q) => Number(times[Math.min(times.length - 1, Math.floor(q * times.length))].toFixed(2));
  return {
    stepsPerSecond: Number((((end[1] - start[1]) * 1000) / (end[0] - start[0])).toFixed(1)),
    frameMs: at(0.5),
    frameMs95: at(0.95),
    behindMs,
  };
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
const measured = [];
const report = (o) => {
  measured.push(o);
  console.log(JSON.stringify({ source: 'page', ...o }));
};

for (const engine of ENGINES) {
  const browser = await launch(engine);
  // The title screen, and the time to it: the data download (from 127.0.0.1), the start-up
  // and the first frame, with the cover clicked as soon as it shows.
  {
    const before = load();
    const page = await open(browser, pageUrl);
    const title = await page.evaluate(() => performance.now());
    const ready = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    report({ engine, scene: 'time to title', ms: title, loadEventMs: ready, load: before });
    report({ engine, scene: 'title', ...(await stepRate(page)), load: before, loadAfter: load() });
    // Wave 1, as a player starts it: a click on the title screen.
    const [x, y] = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height * 0.75];
    });
    await page.mouse.click(x, y);
    const b = load();
    report({ engine, scene: 'wave 1', ...(await stepRate(page)), load: b, loadAfter: load() });
    await page.close();
  }
  {
    const page = await open(
      browser,
      benchUrl,
      (n) => {
        window.Module = { benchGrunts: n };
      },
      Number(grunts),
    );
    const b = load();
    const rate = await stepRate(page);
    const left = await page.evaluate(() => Module._benchActiveGrunts());
    // The crowd as the page drew it, for a look.
    if (process.env.BENCH_SHOT) await (await page.$('#canvas')).screenshot({ path: `${process.env.BENCH_SHOT}-${engine}.png` });
    report({ engine, scene: `${grunts} grunts`, ...rate, gruntsAtEnd: left, load: b, loadAfter: load() });
    await page.close();
  }
  await browser.close();
}

// The page's steps a second against the desktop game's, scene by scene.
if (desktopFile) {
  const desktop = readFileSync(desktopFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  console.log(`| scene | desktop (steps/s) | ${ENGINES.map((e) => `${e} (steps/s) | ${e} / desktop`).join(' | ')} |`);
  console.log(`|---|---|${ENGINES.map(() => '---|---').join('|')}|`);
  for (const d of desktop) {
    const cells = ENGINES.map((engine) => {
      const p = measured.find((m) => m.engine === engine && m.scene === d.scene);
      return p ? `${p.stepsPerSecond} | ${(p.stepsPerSecond / d.stepsPerSecond).toFixed(2)}` : '- | -';
    });
    console.log(`| ${d.scene} | ${d.stepsPerSecond} | ${cells.join(' | ')} |`);
  }
}
