// The page in a real browser (Debian's chromium through playwright-core),
// against the desktop build for the same keys:
//   1. keys typed with page.keyboard: a formula with a fraction and an
//      exponent (Alt+2), Enter, a Cyrillic letter from a Russian layout,
//      F2, Esc, F10; #screen-text and #screen-grid must equal the native
//      text and grid dumps, the canvas the native screen PNG pixel for
//      pixel, and the printout the native one;
//   2. the same keys as a keystroke file beside the page, played with
//      ?play=...&fast=1 to the program's end, and again from the upload
//      control;
//   3. a recording (?record=) of Cyrillic typed two ways, kept in the
//      page's files across a reload and played back from there.
//
//   node browser.mjs NATIVE_BINARY PAGE_DIR PNG_PIXELS NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [native, pageDir, pngPixels, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !pageDir || !pngPixels || !modules) {
  console.error('usage: node browser.mjs NATIVE_BINARY PAGE_DIR PNG_PIXELS NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);

const WAIT_MS = 60000;  // generous: CI runs the other tests beside this one
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-browser-'));
let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    console.log(`FAILED: ${what}${detail ? '\n  ' + detail : ''}`);
  }
}

// The keys of a session, each as the browser types it and as the key code
// that read_key returns (extended keys as scan code x 256).
const key = (name, code) => ({ press: name, codes: [code] });
const text = (characters) => ({ type: characters, codes: [...characters].map((c) => c.charCodeAt(0)) });
// A letter on a Russian layout: a keydown whose key is the Cyrillic letter.
// keyCode is the key's Windows virtual-key code, as a browser reports it.
const russian = (letter, code, keyCode, byte) => ({ russian: { key: letter, code, keyCode }, codes: [byte] });
const UP = key('ArrowUp', 0x4800);
const DOWN = key('ArrowDown', 0x5000);
const LEFT = key('ArrowLeft', 0x4B00);
const ENTER = key('Enter', 13);
const ESC = key('Escape', 27);

const SESSION = [
  ENTER,                                             // the first tool
  UP, text('1'), DOWN, LEFT, text('_'), DOWN, LEFT, text('x'), UP,  // 1 over x
  text('+x'), UP, key('Alt+2', 0x7900), DOWN,        // + x squared
  ENTER,
  russian('д', 'KeyL', 76, 0xA4), ENTER,                 // no value: "Нет формулы!"
  text('2'), ENTER,                                  // x = 2: the answer 4,5
  key('F2', 0x3C00), ENTER,                          // the formula kept
  ESC, ENTER,                                        // to the menu and back
  key('F10', 0x4400),                                // a printout
];

// A keystroke file of the keys, 10 ms apart, in the format the workbench
// records; the first key takes the title screen away.
function keystrokeFile(name, codes) {
  let body = `unsigned char far ${name.split('.')[0]}[]={\r\n'\xFD',\r\n`;
  for (const code of codes) body += (code > 255 ? `0,${code >> 8},10,0,` : `${code},10,0,`) + '\r\n';
  body += '255,10,0,\r\n};';
  return Buffer.from(body, 'latin1');
}

function nativeRun(name, codes) {
  const folder = path.join(work, 'native-' + name);
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, name + '.c'), keystrokeFile(name, codes));
  execFileSync(native, ['--headless', '--dump-text=dump.text', '--dump-grid=dump.grid',
    '--dump-screen=dump.png', '1', `*${name}.c`], { cwd: folder, timeout: WAIT_MS });
  const read = (file) => fs.readFileSync(path.join(folder, file));
  return {
    folder,
    text: read('dump.text').toString('utf8'),
    grid: read('dump.grid').toString('utf8'),
    pixels: execFileSync(pngPixels, [path.join(folder, 'dump.png')]),
  };
}

function firstDifference(a, b) {
  const left = a.split('\n');
  const right = b.split('\n');
  for (let i = 0; i < Math.max(left.length, right.length); ++i) {
    if (left[i] !== right[i]) return `line ${i + 1}: ${JSON.stringify(left[i])} vs ${JSON.stringify(right[i])}`;
  }
  return '';
}

async function compareWithNative(page, reference, what) {
  const shown = await page.evaluate(() => ({
    text: document.getElementById('screen-text').textContent,
    grid: document.getElementById('screen-grid').textContent,
    png: document.getElementById('screen').toDataURL('image/png'),
  }));
  check(`${what}: #screen-text is the native text dump`, shown.text === reference.text,
    firstDifference(shown.text, reference.text));
  check(`${what}: #screen-grid is the native grid dump`, shown.grid === reference.grid,
    firstDifference(shown.grid, reference.grid));
  const canvasPng = path.join(work, what.replace(/\W+/g, '-') + '.png');
  fs.writeFileSync(canvasPng, Buffer.from(shown.png.split(',')[1], 'base64'));
  const pixels = execFileSync(pngPixels, [canvasPng]);
  check(`${what}: the canvas is the native screen PNG pixel for pixel`, pixels.equals(reference.pixels),
    `canvas picture in ${canvasPng}`);
}

// The page's files and a keystroke file beside them, served from a
// folder of this test's own.
const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const file of ['index.html', 'page.js', 'page.css', 'workbench.js', 'workbench.wasm'])
  fs.copyFileSync(path.join(pageDir, file), path.join(site, file));
const sessionCodes = [0x20, ...SESSION.flatMap((step) => step.codes)];
fs.writeFileSync(path.join(site, 'demo.c'), keystrokeFile('demo', sessionCodes));
const reference = nativeRun('session', sessionCodes);

const server = await startServer(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-chromium-'));
const browserPath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
let context = null;
try {
  context = await chromium.launchPersistentContext(profile, {
  executablePath: browserPath,
  headless: true,
  // The sandbox needs a user of its own; as root chromium runs without it.
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
  viewport: { width: 1280, height: 900 },
  });
  context.setDefaultTimeout(WAIT_MS);
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  const cdp = await context.newCDPSession(page);
  const settle = () => page.waitForFunction(() => document.body.dataset.state === 'waiting');
  const latencies = [];

  async function perform(step) {
    if (step.press) await page.keyboard.press(step.press);
    else if (step.type) await page.keyboard.type(step.type);
    else if (step.russian) {
      const { key: letter, code, keyCode } = step.russian;
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: letter, code, text: letter,
        unmodifiedText: letter, windowsVirtualKeyCode: keyCode });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: letter, code, windowsVirtualKeyCode: keyCode });
    }
    await settle();
    const { keyAt, drawnAt } = await page.evaluate(() => Module.page.timings);
    if (drawnAt >= keyAt) latencies.push(drawnAt - keyAt);
  }

  // 1. Typed keys.
  await page.goto(origin + '?flags=1');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.trim() !== '');
  const titleAt = await page.evaluate(() => Module.page.timings.titleAt);
  check('the title screen is shown', (await page.textContent('#screen-text')).includes('1990'));
  // The title goes after three seconds; the menu then waits for a key.
  await settle();
  for (const step of SESSION) await perform(step);
  await compareWithNative(page, reference, 'typed session');
  await page.waitForFunction(() => [...document.querySelectorAll('#file-list a')].some((a) => a.download === 'print-001.png'));
  const printout = await page.evaluate(() => Array.from(Module.FS.readFile('/files/print-001.prn')));
  check('the printout is the native one',
    Buffer.from(printout).equals(fs.readFileSync(path.join(reference.folder, 'print-001.prn'))));
  check('the page reports no error', errors.length === 0, errors.join('\n  '));

  // 2. The same keys from a keystroke file beside the page, on the virtual clock.
  await page.goto(origin + '?flags=1&play=demo.c&fast=1');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await compareWithNative(page, reference, 'played session');
  await page.setInputFiles('#upload', { name: 'uploaded.c', mimeType: 'text/plain',
    buffer: keystrokeFile('uploaded', sessionCodes) });
  await page.waitForURL(/play=uploaded\.c/);
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  await compareWithNative(page, reference, 'uploaded session');

  // 3. A recording of Cyrillic from a Russian layout's keydown and from an
  // input method, kept across a reload and played back from the page's files.
  await page.goto(origin + '?flags=1&record=cyrillic.c');
  await settle();
  await perform(ENTER);
  await perform(russian('ж', 'Semicolon', 186, 0xA6));
  await page.keyboard.insertText('ё');
  await settle();
  await perform(ESC);
  const recorded = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/files/cyrillic.c'))));
  // The list is brought up to date once the files are kept.
  await page.waitForFunction((size) => document.getElementById('file-list').textContent
    .includes(`cyrillic.c (${size} байт)`), recorded.length);
  check('the recording holds ж from the keydown', recorded.includes(Buffer.from("'\xA6'", 'latin1')));
  check('the recording holds ё from the input method', recorded.includes(Buffer.from("'\xF1'", 'latin1')));
  const menu = await page.textContent('#screen-text');
  await page.goto(origin + '?flags=1&play=cyrillic.c&local=1&fast=1');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  check('the kept recording plays back to the same screen', (await page.textContent('#screen-text')) === menu,
    firstDifference(await page.textContent('#screen-text'), menu));
  check('the page reports no error', errors.length === 0, errors.join('\n  '));

  console.log(`title screen shown ${titleAt.toFixed(0)} ms after the page began loading`);
  if (latencies.length) {
    latencies.sort((a, b) => a - b);
    console.log(`a key's effect drawn after ${latencies[Math.floor(latencies.length / 2)].toFixed(1)} ms ` +
      `(median), ${latencies[latencies.length - 1].toFixed(1)} ms at most, over ${latencies.length} keys`);
  }
} catch (error) {
  check('the session runs', false, String(error && error.stack || error));
} finally {
  if (context) await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  if (failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the pictures and dumps are in ${work}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
