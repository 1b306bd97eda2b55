// The browser build in Debian's Chromium, headless, with touch: scenario
// scripts run in the page (its driver reports on the console), a real touch
// on the canvas, screenshots in portrait and landscape, settings kept across
// a reload, and the app starting again with its server gone (offline, from
// the service worker's cache).
//
//   node run-web-tests.mjs [--all-scenarios] [WEB_BUILD]      (default ../../build/web)
//
// --all-scenarios also runs every scenario script of tests/scenarios in the
// page, each as its own test (about a minute more).
//
// Prints one line a test and "N passed, N failed, N skipped" at the end;
// exits 1 when one failed. Nothing here downloads a browser: Chromium is found on PATH.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, serve } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = process.argv.slice(2);
const allScenarios = options.includes('--all-scenarios');
const build = path.resolve(options.find((arg) => !arg.startsWith('--')) || path.join(here, '../../build/web'));
const scenarios = path.join(here, '../scenarios');
// Enough for a script of a minute of app time drawn in software.
const kScriptTimeout = 90000;

// Collects a page's console; `waitFor(test)` resolves with the first line
// (from now on or already seen) that passes `test`.
function listen(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of [...waiters]) {
      if (w.test(text)) {
        waiters.splice(waiters.indexOf(w), 1);
        w.resolve(text);
      }
    }
  });
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  return {
    lines,
    waitFor(test, what, timeout = kScriptTimeout) {
      const seen = lines.find(test);
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const w = { test, resolve };
        waiters.push(w);
        setTimeout(() => reject(new Error(`no ${what} on the console within ${timeout / 1000} s:\n  ` +
                                          lines.slice(-15).join('\n  '))), timeout);
      });
    },
  };
}

// A trace event the page printed (one JSON object with its frame and kind), else null.
function traceEvent(line) {
  if (!line.startsWith('{')) return null;
  try {
    const event = JSON.parse(line);
    return 'frame' in event && 'kind' in event ? event : null;
  } catch {
    return null;
  }
}

// Runs a script in the page (its text, or with `named` the content's script
// of that name); resolves with its result, trace and output.
async function runScript(page, server, script, { named = false } = {}) {
  const console = listen(page);
  await page.goto(server.url + 'index.html?' + (named ? 'script=' : 'script-text=') + encodeURIComponent(script));
  const last = await console.waitFor((line) => /^result: \d+$/.test(line), 'script result');
  const trace = console.lines.map(traceEvent).filter((event) => event);
  const output = console.lines.filter((line) => !traceEvent(line));
  return { result: Number(last.split(' ')[1]), trace, output };
}

// Where an object's centre is on a landscape page, in CSS pixels (from the
// driver's dump after `start`; the 16:9 page's screen is the 1920x1080
// design, y up).
async function centreOf(browser, server, object, start = 'start\nframes 1') {
  const context = await browser.newContext({ viewport: landscape });
  const page = await context.newPage();
  const run = await runScript(page, server, `${start}\ndump ${object}`);
  await context.close();
  const dump = run.output.map((line) => (line.startsWith('{') ? JSON.parse(line) : null)).find((d) => d && d.rect);
  if (!dump) throw new Error(`no dump of ${object}: ` + run.output.join('; '));
  const [x, y, w, h] = dump.rect;
  const scale = landscape.width / 1920;
  return { x: (x + w / 2) * scale, y: (1080 - (y + h / 2)) * scale, width: w * scale, height: h * scale };
}

// The page itself (no script), with its trace on the console, once its first
// frame is drawn and all content has come.
async function openApp(browser, server) {
  const context = await browser.newContext({ viewport: landscape, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const console = listen(page);
  await page.goto(server.url + 'index.html?trace');
  await console.waitFor((line) => line.startsWith('content: all'), 'all content');
  const scene = (name) => console.waitFor((line) => {
    const event = traceEvent(line);
    return event && event.kind === 'scene' && event.name === name;
  }, `the ${name} scene`, 20000);
  await scene('MainMenu');
  return { context, page, console, scene };
}

// The app opened in a page and the drawing board reached by a real touch on
// the main menu's drawing button.
async function openDrawingByTouch(browser, server) {
  const draw = await centreOf(browser, server, 'DrawButton');
  const app = await openApp(browser, server);
  await app.page.touchscreen.tap(draw.x, draw.y);
  await app.scene('Drawing');
  await app.page.waitForTimeout(500);
  return app;
}

// The log lines above info the page wrote.
function problemsOf(console) {
  return console.lines.map(traceEvent).filter((e) => e && e.kind === 'log' && e.level !== 'info').map((e) => e.text);
}

function scenario(name) {
  return fs.readFileSync(path.join(scenarios, name + '.script'), 'utf8');
}

function expectPassed(run, name) {
  if (run.result !== 0) throw new Error(`${name} failed in the page:\n  ` + run.output.join('\n  '));
}

// A screenshot of the page's pixels (decoded by the page itself, which needs
// no image library here), each pixel as 0xRRGGBB, every seventh one.
async function screenshotPixels(page) {
  const png = await page.screenshot();
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data;
    const out = [];
    for (let i = 0; i < pixels.length; i += 4 * 7) out.push((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return out;
  }, png.toString('base64'));
}

// A screenshot of the page, not blank: many colours over the whole picture.
async function expectDrawn(page, shape) {
  const colours = new Set(await screenshotPixels(page)).size;
  if (colours < 200) throw new Error(`the ${shape} screenshot is blank (${colours} colours)`);
}

// The share of a screenshot's pixels within a few steps of the colour `rgb`.
async function shareOf(page, rgb) {
  const pixels = await screenshotPixels(page);
  const near = (p) => [16, 8, 0].every((shift, i) => Math.abs(((p >> shift) & 255) - rgb[i]) <= 6);
  return pixels.filter(near).length / pixels.length;
}

// A test that cannot run yet says why instead of passing.
class Skip extends Error {}

const landscape = { width: 960, height: 540 };
const portrait = { width: 540, height: 960 };

const tests = {
  // The main menu's scenario, drawn in both shapes of a tablet.
  'main menu in landscape and portrait': async (browser, server) => {
    for (const [shape, viewport] of [['landscape', landscape], ['portrait', portrait]]) {
      const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true });
      const page = await context.newPage();
      expectPassed(await runScript(page, server, scenario('main-menu-start')), 'main-menu-start');
      await expectDrawn(page, shape);
      await context.close();
    }
  },

  // A category (the headless scenario, exact to the frame), and its sound
  // sequence in the trace: the first animal's name, its sound, the next
  // animal's name.
  'a category with its sound sequence': async (browser, server) => {
    const context = await browser.newContext({ viewport: landscape, hasTouch: true });
    const page = await context.newPage();
    const run = await runScript(page, server, scenario('animals-wild'));
    expectPassed(run, 'animals-wild');
    const sounds = run.trace.filter((e) => e.kind === 'sound-start').map((e) => e.clip);
    const wanted = ['Gorilla', 'Sound-Gorilla', 'Raccoon'];
    let at = 0;
    for (const clip of sounds) if (clip === wanted[at]) ++at;
    if (at < wanted.length) throw new Error(`sounds ${sounds.join(', ')} lack ${wanted.join(', ')} in order`);
    await context.close();
  },

  // A game's seeded picks and the back key on every screen, as headless.
  'a game and the back key, as headless': async (browser, server) => {
    for (const name of ['find-game-wrong-then-right', 'back-key']) {
      const context = await browser.newContext({ viewport: landscape, hasTouch: true });
      const page = await context.newPage();
      expectPassed(await runScript(page, server, scenario(name)), name);
      await context.close();
    }
  },

  // A script named by the address, from the content: the menus' tour; a
  // name that leads outside the content runs nothing.
  'a script named from the content': async (browser, server) => {
    const context = await browser.newContext({ viewport: landscape });
    const page = await context.newPage();
    expectPassed(await runScript(page, server, 'Tour/menus', { named: true }), 'Tour/menus');
    const outside = await runScript(page, server, '../../etc/passwd', { named: true });
    if (outside.result !== 1 || !outside.output.some((line) => line.includes('no such script')))
      throw new Error('a name outside the content: ' + outside.output.join('; '));
    await context.close();
  },

  // The drawing board's scenario: strokes, colours, the eraser, undo, a new
  // board, the drawing kept after leaving, and the share.
  'the drawing board with a stroke': async (browser, server) => {
    const context = await browser.newContext({ viewport: landscape, hasTouch: true });
    const page = await context.newPage();
    expectPassed(await runScript(page, server, scenario('drawing-board')), 'drawing-board');
    await expectDrawn(page, 'drawing board');
    await context.close();
  },

  // A stroke on the board is there after a reload, the board never left
  // (kept in IndexedDB once the stroke ends, as on the desktop).
  'a drawing kept across a reload': async (browser, server) => {
    const context = await browser.newContext({ viewport: landscape, hasTouch: true });
    const page = await context.newPage();
    const board = 'ReadWriteEnabledImageToDrawOn Drawable.board';
    expectPassed(await runScript(page, server, `start\nframes 1\ntap DrawButton\nwait 1\n` +
                                 `drag ReadWriteEnabledImageToDrawOn 100 0 0.5\n` +
                                 `expect dump ${board}.changed 749\nframes 2`),
                 'the first visit');
    await page.evaluate(() => animalsStorageIdle());
    expectPassed(await runScript(page, server, `start\nframes 1\ntap DrawButton\nwait 1\n` +
                                 `expect dump ${board}.changed 749\nexpect dump ${board}.bounds [497,497,107,7]`),
                 'the visit after the reload');
    await context.close();
  },

  // Sharing a drawing in the page offers it as a PNG download of the screen.
  'a shared drawing is a download': async (browser, server) => {
    const share = await centreOf(browser, server, 'ButtonScreenshot', 'start Drawing\nframes 2');
    const app = await openDrawingByTouch(browser, server);
    const download = app.page.waitForEvent('download', { timeout: 10000 });
    await app.page.touchscreen.tap(share.x, share.y);
    const file = await download;
    if (!/^Animals-\d+\.png$/.test(file.suggestedFilename())) throw new Error('downloaded ' + file.suggestedFilename());
    const bytes = fs.readFileSync(await file.path());
    const png = [0x89, 0x50, 0x4e, 0x47];
    if (bytes.length < 10000 || !png.every((b, i) => bytes[i] === b))
      throw new Error(`the download is no picture of the screen (${bytes.length} bytes)`);
    const problems = problemsOf(app.console);
    if (problems.length) throw new Error('problems: ' + problems.join('; '));
    await app.context.close();
  },

  // A drawing video in the page, decoded by the browser: the controls' time
  // goes on, its pictures are drawn and change, and nothing is logged wrong.
  'a drawing video plays in the page': async (browser, server) => {
    const cat = await centreOf(browser, server, 'Cat', 'start Drawing\nframes 2');
    const app = await openDrawingByTouch(browser, server);
    await app.page.touchscreen.tap(cat.x, cat.y);
    await app.console.waitFor((line) => (traceEvent(line) || {}).kind === 'sound-start' &&
                              traceEvent(line).how === 'video', 'the video\'s sound starting', 10000);
    const video = await centreOf(browser, server, '"Raw Image Video"', 'start Drawing\nframes 2\ntap Cat');
    const clip = { x: video.x - video.width / 2, y: video.y - video.height / 2, width: video.width, height: video.height };
    const shots = [];
    for (let i = 0; i < 3; ++i) {
      await app.page.waitForTimeout(1000);
      shots.push((await app.page.screenshot({ clip })).toString('base64'));
    }
    if (new Set(shots).size < 2) throw new Error('the video\'s pictures do not change');
    const problems = problemsOf(app.console);
    if (problems.length) throw new Error('problems: ' + problems.join('; '));
    await app.context.close();
  },

  // A setting stored in one visit is there after a reload.
  'settings kept across a reload': async (browser, server) => {
    const context = await browser.newContext({ viewport: landscape, hasTouch: true });
    const page = await context.newPage();
    expectPassed(await runScript(page, server, 'start\nframes 1\ntap Music\nexpect setting MusicMute True'),
                 'the first visit');
    await page.evaluate(() => animalsStorageIdle());
    const again = await runScript(page, server, 'start\nframes 1\nexpect setting MusicMute True\nexpect active MusicMute');
    expectPassed(again, 'the visit after the reload');
    await context.close();
  },

  // The first screen before the rest of the content: the main menu with all
  // it needs, and a real touch on a category card, whose switch waits under
  // the loading overlay, its bar part filled, until the rest has come.
  'the first screen first, a touch waits for the rest': async (browser, whole) => {
    const pets = await centreOf(browser, whole, 'BannersCartoon/PetHouse');
    const server = await serve(build, { hold: /^content-rest-/ });
    const context = await browser.newContext({ viewport: landscape, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const console = listen(page);
    await page.goto(server.url + 'index.html?trace');
    await console.waitFor((line) => line.startsWith('first frame'), 'first frame');
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(pets.x, pets.y);
    await page.waitForTimeout(1500);
    const events = console.lines.map(traceEvent).filter((event) => event);
    const problems = events.filter((e) => e.kind === 'log' && e.level !== 'info').map((e) => e.text);
    if (problems.length) throw new Error('the first screen lacks content: ' + problems.join('; '));
    if (events.some((e) => e.kind === 'scene' && e.name === 'Animals')) throw new Error('switched before the rest came');
    const overlay = await shareOf(page, [0x2f, 0x6e, 0x9e]), bar = await shareOf(page, [0xff, 0xc9, 0x4d]);
    // The bar is 900x56 of 1920x1080; a tenth of the pack fills 0.09 of it.
    const fullBar = (900 * 56) / (1920 * 1080);
    if (overlay < 0.5 || bar < 0.03 * fullBar || bar > 0.3 * fullBar)
      throw new Error(`no loading overlay with a part-filled bar (overlay ${overlay.toFixed(2)}, bar ${(bar / fullBar).toFixed(2)} full)`);
    server.release();
    await console.waitFor((line) => (traceEvent(line) || {}).kind === 'scene' && traceEvent(line).name === 'Animals',
                          'switch to Animals', 20000);
    await context.close();
    await server.close();
  },

  // With the server gone, the page starts again from the service worker's cache.
  'runs offline after the first visit': async (browser) => {
    const server = await serve(build);
    const context = await browser.newContext({ viewport: landscape, hasTouch: true });
    const page = await context.newPage();
    let console = listen(page);
    await page.goto(server.url);
    await console.waitFor((line) => line.startsWith('first frame'), 'first frame');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await server.close();
    console = listen(page);
    await page.reload();
    await console.waitFor((line) => line.startsWith('content: all'), 'all content, offline');
    await expectDrawn(page, 'offline');
    await context.close();
  },
};

if (allScenarios) {
  for (const file of fs.readdirSync(scenarios).filter((name) => name.endsWith('.script')).sort()) {
    const name = file.replace(/\.script$/, '');
    tests[`scenario ${name}`] = async (browser, server) => {
      // A script runs in one go, and a video's pictures come in the page's own time.
      if (name === 'drawing-video') throw new Skip('videos play in the page in real time only (see "a drawing video plays in the page")');
      const context = await browser.newContext({ viewport: landscape, hasTouch: true });
      const page = await context.newPage();
      expectPassed(await runScript(page, server, scenario(name)), name);
      await context.close();
    };
  }
}

const server = await serve(build);
const browser = await launch();
let passed = 0, failed = 0, skipped = 0;
// Four tests at a time: the machine is shared.
const queue = Object.entries(tests);
async function runNext() {
  const next = queue.shift();
  if (!next) return;
  await runOne(next);
  await runNext();
}
async function runOne([name, test]) {
  const started = Date.now();
  try {
    await test(browser, server);
    ++passed;
    console.log(`ok     ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    if (error instanceof Skip) {
      ++skipped;
      console.log(`skip   ${name}: ${error.message}`);
      return;
    }
    ++failed;
    console.log(`FAILED ${name}: ${error.message}`);
  }
}
await Promise.all([runNext(), runNext(), runNext(), runNext()]);
await browser.close();
await server.close();
console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed ? 1 : 0);
