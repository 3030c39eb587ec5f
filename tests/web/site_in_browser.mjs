// The published site in a real browser (Debian's chromium through
// playwright-core), served by web/serve.mjs from a copy of the site folder:
//   1. play= with an address, a host, .. or a folder fetches nothing (the
//      network log) and leaves the stored file of that name as it was;
//   2. after one visit the service worker keeps the site: with the server
//      gone and the browser offline, a reload plays a lesson to the native
//      build's screen;
//   3. a rebuilt site is taken on the next visit (the kept build reloads
//      into it), and kept offline in its turn;
//   4. "Поделиться уроком" gives a link that carries the lesson; opened in a
//      fresh browser it plays to the native build's screen and offers the GIF;
//      a lesson too large for a link gets the message, a damaged link too;
//   5. an upload beyond the stored files' budget is refused with a message,
//      and files kept over it from before get a message at the next visit.
//
//   node site_in_browser.mjs NATIVE_BINARY WEB_BUILD_DIR PNG_PIXELS NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromiumLaunchOptions } from './chromium_launch.mjs';
import { makeChecks } from './checks.mjs';

const [native, buildDir, pngPixels, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !buildDir || !pngPixels || !modules) {
  console.error('usage: node site_in_browser.mjs NATIVE_BINARY WEB_BUILD_DIR PNG_PIXELS NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const web = path.join(here, '..', '..', 'web');
const { startServer } = await import(pathToFileURL(path.join(web, 'serve.mjs')).href);
const { makeSite } = await import(pathToFileURL(path.join(web, 'make-site.mjs')).href);

const WAIT_MS = 60000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-site-browser-'));
const checks = makeChecks();
const { check } = checks;

// A keystroke file of key codes, 10 ms apart (extended keys as scan code x 256).
function keystrokeFile(name, codes, tail = '') {
  let body = `unsigned char far ${name}[]={\r\n'\xFD',\r\n`;
  for (const code of codes) body += (code > 255 ? `0,${code >> 8},10,0,` : `${code},10,0,`) + '\r\n';
  return Buffer.from(body + '255,10,0,\r\n};' + tail, 'latin1');
}
const chars = (text) => [...text].map((c) => c.charCodeAt(0));
// The title key, the first tool, x² + 1 at x = 3.
const LESSON = [0x20, 13, ...chars('x*x+1'), 13, ...chars('3'), 13];

function nativeRun(name, lesson) {
  const folder = path.join(work, 'native-' + name);
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, name + '.c'), lesson);
  execFileSync(native, ['--headless', '--dump-text=dump.text', '--dump-grid=dump.grid',
    '--dump-screen=dump.png', '1', `*${name}.c`], { cwd: folder, timeout: WAIT_MS });
  const read = (file) => fs.readFileSync(path.join(folder, file));
  return { text: read('dump.text').toString('utf8'), grid: read('dump.grid').toString('utf8'),
    pixels: execFileSync(pngPixels, [path.join(folder, 'dump.png')]) };
}

async function compareWithNative(page, reference, what) {
  const shown = await page.evaluate(() => ({
    text: document.getElementById('screen-text').textContent,
    grid: document.getElementById('screen-grid').textContent,
    png: document.getElementById('screen').toDataURL('image/png'),
  }));
  check(`${what}: the text is the native dump`, shown.text === reference.text);
  check(`${what}: the grid is the native dump`, shown.grid === reference.grid);
  const canvasPng = path.join(work, what.replace(/\W+/g, '-') + '.png');
  fs.writeFileSync(canvasPng, Buffer.from(shown.png.split(',')[1], 'base64'));
  check(`${what}: the canvas is the native screen`, execFileSync(pngPixels, [canvasPng]).equals(reference.pixels),
    `canvas picture in ${canvasPng}`);
}

// The site as build-web made it, with lessons beside the page; and the
// same site rebuilt from a build whose page changed.
const served = path.join(work, 'served');
const lessonBytes = keystrokeFile('demo', LESSON);
const storedBytes = keystrokeFile('x', [0x20, 13, ...chars('7'), 13]);
// Many different keys: far more than a link can carry.
let seed = 12345;
const bigKeys = Array.from({ length: 40000 }, () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return 32 + (seed >> 16) % 95;
});
const bigLesson = keystrokeFile('big', [0x20], '\r\n' + keystrokeFile('bigger', bigKeys).toString('latin1'));
async function publish(fromBuild) {
  await makeSite(fromBuild, served);
  fs.writeFileSync(path.join(served, 'demo.c'), lessonBytes);
  fs.writeFileSync(path.join(served, 'x.c'), storedBytes);
  fs.writeFileSync(path.join(served, 'big.c'), bigLesson);
}
const changedBuild = path.join(work, 'changed-build');
fs.mkdirSync(changedBuild);
for (const entry of fs.readdirSync(buildDir, { withFileTypes: true })) {
  if (entry.isFile()) fs.copyFileSync(path.join(buildDir, entry.name), path.join(changedBuild, entry.name));
}
fs.writeFileSync(path.join(changedBuild, 'index.html'), fs.readFileSync(path.join(changedBuild, 'index.html'), 'utf8')
  .replace('<head>', '<head>\n<meta name="workbench-build" content="second">'));
fs.appendFileSync(path.join(changedBuild, 'page.css'), '\n#controls { border-top: 1px solid #5555ff; }\n');
await publish(buildDir);
const reference = nativeRun('demo', lessonBytes);

let server = await startServer(served, 0);
const port = server.address().port;
const origin = `http://127.0.0.1:${port}/`;
async function stopServer() {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}
const launch = chromiumLaunchOptions();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-chromium-'));
let context = null;
let fresh = null;
try {
  context = await chromium.launchPersistentContext(profile, { ...launch, viewport: { width: 1280, height: 900 } });
  context.setDefaultTimeout(WAIT_MS);
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const ended = () => page.waitForFunction(() => document.body.dataset.state === 'ended');
  const waiting = () => page.waitForFunction(() => document.body.dataset.state === 'waiting');
  const storedFile = (name) => page.evaluate((n) => {
    const found = Module.FS.analyzePath('/files/' + n);
    return found.exists ? Array.from(Module.FS.readFile('/files/' + n)) : null;
  }, name);

  // 1. play= takes a bare name only. x.c is stored first.
  await page.goto(origin + '?flags=1&play=x.c&fast=1');
  await ended();
  check('a bare name plays and is kept', Buffer.from(await storedFile('x.c') || []).equals(storedBytes));
  for (const hostile of ['http://other.host/x.c', '//other.host/x.c', '../x.c', 'a/x.c', '/x.c', 'x..c']) {
    requests.length = 0;
    await page.goto(origin + '?flags=1&fast=1&play=' + encodeURIComponent(hostile));
    await waiting();
    const fetched = requests.filter((url) => /x\.c|x\.\.c|other\.host/.test(url) && !url.includes('play='));
    check(`play=${hostile} fetches nothing`, fetched.length === 0, fetched.join(' '));
    check(`play=${hostile} is refused with a message`, (await page.textContent('#status')).includes('не открыт'),
      await page.textContent('#status'));
    check(`play=${hostile} leaves the stored x.c`, Buffer.from(await storedFile('x.c') || []).equals(storedBytes));
  }

  // 2. Offline. The visit that plays demo.c keeps it; the worker keeps the site.
  await page.goto(origin + '?flags=1&play=demo.c&fast=1');
  await ended();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const firstVersion = await page.evaluate(async () => (await caches.keys()).filter((k) => k !== 'workbench-beside-the-page'));
  check('the service worker keeps one build', firstVersion.length === 1, firstVersion.join(' '));
  await stopServer();
  await context.setOffline(true);
  await page.goto(origin + '?flags=1&play=demo.c&fast=1');
  await ended();
  await compareWithNative(page, reference, 'offline playback');
  // A lesson published beside the page, never played online.
  const published = JSON.parse(fs.readFileSync(path.join(served, 'lessons.json'), 'utf8'));
  const unplayed = published[published.length - 1].file;
  await page.goto(origin + `?flags=111111111111111&play=${unplayed}&fast=1`);
  await ended();
  check(`offline, the published lesson ${unplayed} plays though never played before`,
    Buffer.from(await storedFile(unplayed) || []).equals(fs.readFileSync(path.join(served, unplayed))),
    await page.textContent('#status'));
  check('offline, the page reports no error', errors.length === 0, errors.join('\n  '));

  // 3. A rebuilt site, taken on the next visit.
  await publish(changedBuild);
  await context.setOffline(false);
  server = await startServer(served, port);
  // The kept build opens at once, and reloads into the new one once its
  // worker has taken over.
  await page.goto(origin + '?flags=1');
  let build = null;
  for (const deadline = Date.now() + WAIT_MS; Date.now() < deadline && build !== 'second';) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    build = await page.evaluate(() => document.readyState === 'complete' &&
      document.querySelector('meta[name="workbench-build"]')?.content).catch(() => null);
  }
  check('the rebuilt page is shown on the next visit', build === 'second', String(build));
  await waiting();
  // The new worker keeps the new build and drops the old.
  const builds = () => page.evaluate(async () => ({
    caches: (await caches.keys()).filter((k) => k !== 'workbench-beside-the-page'),
    state: navigator.serviceWorker.controller && navigator.serviceWorker.controller.state,
  }));
  let now = await builds();
  for (const deadline = Date.now() + WAIT_MS; Date.now() < deadline; now = await builds()) {
    if (now.caches.length === 1 && now.caches[0] !== firstVersion[0] && now.state === 'activated') break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  check('the new build replaces the old in the cache',
    now.caches.length === 1 && now.caches[0] !== firstVersion[0] && now.state === 'activated', JSON.stringify(now));
  await stopServer();
  await context.setOffline(true);
  await page.goto(origin + '?flags=1&play=demo.c&fast=1');
  await ended();
  check('offline, the rebuilt page is kept',
    await page.evaluate(() => document.querySelector('meta[name="workbench-build"]')?.content) === 'second',
    await page.evaluate(async () => {
      const out = [];
      for (const key of await caches.keys()) {
        const cache = await caches.open(key);
        for (const request of await cache.keys()) {
          const text = await (await cache.match(request)).text();
          out.push(key + ' ' + request.url + ' ' + text.includes('workbench-build'));
        }
      }
      return out.join('\n  ');
    }));
  await compareWithNative(page, reference, 'offline playback of the rebuilt site');
  await context.setOffline(false);
  server = await startServer(served, port);

  // 4. A lesson as a link.
  await page.goto(origin + '?flags=1&play=demo.c');
  await ended();
  await page.click('#share');
  await page.waitForSelector('#share-link', { state: 'visible' });
  const link = await page.inputValue('#share-link');
  check('the link is the page with the lesson in it', link.startsWith(origin + '?flags=1#lesson=') && link.length < 32768, link);
  fresh = await chromium.launch(launch);
  const other = await (await fresh.newContext()).newPage();
  other.setDefaultTimeout(WAIT_MS);
  requests.length = 0;
  const otherRequests = [];
  other.on('request', (request) => otherRequests.push(request.url()));
  await other.goto(link);
  await other.waitForFunction(() => document.body.dataset.state === 'ended');
  await compareWithNative(other, reference, 'lesson from a link');
  check('the lesson came from the link, not the server', !otherRequests.some((url) => /demo\.c/.test(url)),
    otherRequests.join(' '));
  check('the lesson from a link offers its GIF', await other.isVisible('#export-gif'));
  check('the lesson from a link is in the page\'s files',
    (await other.textContent('#file-list')).includes(`demo.c (${lessonBytes.length} байт)`));

  await other.goto(origin + '?flags=11#lesson=not*base64');
  await other.waitForFunction(() => document.body.dataset.state === 'waiting');
  check('a damaged link gets a message', (await other.textContent('#status')).includes('повреждена'),
    await other.textContent('#status'));

  await page.goto(origin + '?flags=1&play=big.c&fast=1');
  await ended();
  await page.click('#share');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('слишком велик'));
  check('a lesson too large for a link is refused', !(await page.isVisible('#share-link')),
    await page.textContent('#status'));

  // 5. The stored files' budget.
  await page.goto(origin + '?flags=1');
  await waiting();
  await page.setInputFiles('#upload', { name: 'huge.c', mimeType: 'text/plain', buffer: Buffer.alloc(21 * 1024 * 1024, 0x20) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('не сохранён'));
  check('an upload over the budget is not kept', (await storedFile('huge.c')) === null);
  // Files kept before there was a budget: the page says they are over it.
  await page.evaluate(() => new Promise((resolve) => {
    Module.FS.writeFile('/files/old.bin', new Uint8Array(21 * 1024 * 1024));
    Module.FS.syncfs(false, resolve);
  }));
  await page.goto(origin + '?flags=11');
  await waiting();
  check('stored files over the budget get a message', (await page.textContent('#status')).includes('больше 20,0 МБ'),
    await page.textContent('#status'));
  await page.evaluate(() => new Promise((resolve) => {
    Module.FS.unlink('/files/old.bin');
    Module.FS.syncfs(false, resolve);
  }));
  check('the page reports no error', errors.length === 0, errors.join('\n  '));
} catch (error) {
  check('the site runs in the browser', false, String(error && error.stack || error));
} finally {
  if (fresh) await fresh.close();
  if (context) await context.close();
  await stopServer().catch(() => {});
  fs.rmSync(profile, { recursive: true, force: true });
  if (checks.failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the pictures and dumps are in ${work}`);
}
checks.finish();
