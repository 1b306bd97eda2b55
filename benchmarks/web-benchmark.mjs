// The browser build's figures, in Debian's Chromium, headless (software
// drawing, as the tests): the download of the first screen (what the page
// fetched before its first frame) and of the whole build, as served and as
// a server that compresses would send it; the time from the start of the
// page's load to its first drawn frame (a new profile each time, served
// from this machine); and one frame's cost on the main menu.
//
//   node benchmarks/web-benchmark.mjs [WEB_BUILD] [RUNS]   (after `make web` and `make web-test`)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The test runner's npm package and its shared pieces (tools/web/setup-tests.sh installs them).
const { launch, serve } = await import(path.join(here, '../tests/web/browser.mjs'));
const build = path.resolve(process.argv[2] || path.join(here, '../build/web'));
const runs = Number(process.argv[3] || 5);

function sizes(files) {
  let raw = 0, gzip = 0;
  for (const file of files) {
    const data = fs.readFileSync(path.join(build, file));
    raw += data.length;
    gzip += zlib.gzipSync(data, { level: 6 }).length;
  }
  return `${(raw / 1e6).toFixed(2)} MB (${(gzip / 1e6).toFixed(2)} MB compressed), ${files.length} files`;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Loads the page once in a new profile; resolves with the time of the first
// frame and the files fetched before it.
async function firstFrame(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const fetched = [];
  page.on('request', (request) => {
    const file = new URL(request.url()).pathname.slice(1) || 'index.html';
    if (!fetched.includes(file)) fetched.push(file);
  });
  const result = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no first frame within 60 s')), 60000);
    page.on('console', (message) => {
      const match = /^first frame: (\d+) ms$/.exec(message.text());
      if (match) {
        clearTimeout(timer);
        resolve({ milliseconds: Number(match[1]), files: [...fetched] });
      }
    });
    page.goto(server.url).catch(reject);
  });
  await context.close();
  return result;
}

async function frameCost(browser, server) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  const line = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no benchmark result within 120 s')), 120000);
    page.on('console', (message) => {
      if (message.text().startsWith('benchmark: ')) {
        clearTimeout(timer);
        resolve(message.text().slice('benchmark: '.length));
      }
    });
    page.goto(server.url + 'index.html?benchmark=120').catch(reject);
  });
  await context.close();
  return line;
}

const server = await serve(build);
const browser = await launch();
const loads = [];
for (let i = 0; i < runs; ++i) loads.push(await firstFrame(browser, server));
const firstScreen = loads[0].files.filter((file) => fs.existsSync(path.join(build, file)));
const everything = fs.readdirSync(build).filter((file) => fs.statSync(path.join(build, file)).isFile());
console.log(`first screen download: ${sizes(firstScreen)}: ${firstScreen.join(' ')}`);
console.log(`whole build: ${sizes(everything)}`);
console.log(`page load to first frame: median ${median(loads.map((l) => l.milliseconds))} ms of ${runs} ` +
            `(${loads.map((l) => l.milliseconds).join(', ')})`);
console.log(`main menu frame (1280x800, software drawing): ${await frameCost(browser, server)}`);
await browser.close();
await server.close();
