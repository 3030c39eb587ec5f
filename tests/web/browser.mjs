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
//      page's files across a reload and played back from there;
//   4. the lesson export after a playback: the GIF downloaded from the page
//      must equal build/workbench --headless --export-animation's byte for
//      byte, for the session, at a larger scale, for a lesson that breaks
//      off halfway, and for the animation benchmark's lesson of 1 000 keys.
//
//   node browser.mjs NATIVE_BINARY PAGE_DIR PNG_PIXELS NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { makeChecks } from './checks.mjs';

const [native, pageDir, pngPixels, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !pageDir || !pngPixels || !modules) {
  console.error('usage: node browser.mjs NATIVE_BINARY PAGE_DIR PNG_PIXELS NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { chromiumLaunchOptions } = await import(pathToFileURL(path.join(here, 'chromium_launch.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);

const WAIT_MS = 60000;  // generous: CI runs the other tests beside this one
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-browser-'));
const checks = makeChecks();
const { check } = checks;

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

// The usual shortcuts reach the program as nothing; Ctrl+K is the root
// tick's byte 11, which Backspace takes away again.
const SHORTCUTS = [
  ...['Control+c', 'Control+x', 'Control+z', 'Control+a', 'Control+v'].map((name) => ({ press: name, codes: [] })),
  key('Control+k', 11), key('Backspace', 8),
];

const SESSION = [
  ENTER,                                             // the first tool
  UP, text('1'), DOWN, LEFT, text('_'), DOWN, LEFT, text('x'), UP,  // 1 over x
  text('+x'), UP, key('Alt+2', 0x7900), DOWN,        // + x squared
  ...SHORTCUTS,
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

// A keystroke file that goes wrong after `good` keys: a record of no byte.
function brokenKeystrokeFile(name, codes, good) {
  const whole = keystrokeFile(name, codes).toString('latin1').split('\r\n');
  // The header's two lines, then one line a key.
  whole.splice(2 + good, 0, '999,');
  return Buffer.from(whole.join('\r\n'), 'latin1');
}

// The lesson of bench/animation_bench.cpp: 1 000 keys at 150 ms a key, an
// expression typed, worked out and cleared again and again, a caption every
// tenth time.
function benchLesson() {
  const record = (code, pause) => (code > 255 ? `0,${code >> 8},` : `${code},`) + `${pause & 255},${pause >> 8},`;
  const cycle = [0x3F00, 0x78, 0x2A, 0x78, 0x2B, 0x31, 13, 0x33, 13];  // F5, x*x+1, Enter, 3, Enter
  const caption = Buffer.from([0x8E, 0xE2, 0xA2, 0xA5, 0xE2, 0x3A, 0x20, 0x31, 0x30]);  // "Ответ: 10"
  let body = "unsigned char far lesson[]={\r\n'\xFD',\r\n";
  let keys = 0;
  const add = (code) => { body += record(code, 150) + '\r\n'; ++keys; };
  add(0x20);
  add(13);
  for (let round = 1; keys < 1000; ++round) {
    for (const code of cycle) if (keys < 1000) add(code);
    if (round % 10 === 0) body += record(0xFB, 200) + `${caption.length},` + [...caption].map((b) => `${b},`).join('') + '\r\n';
  }
  return Buffer.from(body + record(0xFF, 1000) + '\r\n};', 'latin1');
}

// The desktop build's export of a keystroke file, as the page's should be.
function nativeExport(name, lesson, options = []) {
  const folder = fs.mkdtempSync(path.join(work, 'native-export-'));
  fs.writeFileSync(path.join(folder, name + '.c'), lesson);
  try {
    execFileSync(native, ['--headless', `--export-animation=${name}.gif`, ...options, '1', `*${name}.c`],
      { cwd: folder, timeout: WAIT_MS, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    // A lesson that breaks off ends with a message; the GIF is still written.
  }
  return fs.readFileSync(path.join(folder, name + '.gif'));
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
for (const file of ['index.html', 'page.js', 'page.css', 'offline.js', 'file-budget.js', 'share.js', 'formula-line.js',
  'key-bar.js', 'page-controls.js', 'announcer.js', 'workbench.js', 'workbench.wasm'])
  fs.copyFileSync(path.join(pageDir, file), path.join(site, file));
const sessionCodes = [0x20, ...SESSION.flatMap((step) => step.codes)];
fs.writeFileSync(path.join(site, 'demo.c'), keystrokeFile('demo', sessionCodes));
fs.writeFileSync(path.join(site, 'broken.c'), brokenKeystrokeFile('broken', sessionCodes, 12));
fs.writeFileSync(path.join(site, 'bench.c'), benchLesson());
const reference = nativeRun('session', sessionCodes);

const server = await startServer(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-chromium-'));
let context = null;
try {
  context = await chromium.launchPersistentContext(profile,
    chromiumLaunchOptions({ viewport: { width: 1280, height: 900 } }));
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

  // 4. The lesson export after a playback, taken as a download.
  async function downloadLesson(scale = '0') {
    await page.waitForSelector('#export-gif', { state: 'visible' });
    await page.selectOption('#gif-scale', scale);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export-gif')]);
    const saved = path.join(work, `download-${scale}-${download.suggestedFilename()}`);
    await download.saveAs(saved);
    return { name: download.suggestedFilename(), bytes: fs.readFileSync(saved), saved,
      status: await page.textContent('#status'), ms: await page.evaluate(() => Module.page.timings.exportMs) };
  }
  const keptFiles = () => page.evaluate(() => Module.FS.readdir('/files').filter((n) => n[0] !== '.').sort().join(' '));
  const GIF_HEADER = Buffer.from('GIF89a', 'latin1');
  const GIF_TRAILER = 0x3B;

  // The page's files before: the export's own run of the lesson (with its
  // printout) must leave them as they were.
  await page.goto(origin + '?flags=1&play=demo.c&fast=1');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  const filesBefore = await keptFiles();
  const lesson = await downloadLesson();
  check('the export is offered as demo.gif', lesson.name === 'demo.gif', lesson.name);
  check('the downloaded GIF is the native export byte for byte',
    lesson.bytes.equals(nativeExport('demo', keystrokeFile('demo', sessionCodes))),
    `${lesson.bytes.length} bytes in ${lesson.saved}`);
  check('the page says the GIF is made, with its size', lesson.status.includes(`demo.gif (${lesson.bytes.length} байт)`),
    lesson.status);
  check("the export's run adds nothing to the page's files", (await keptFiles()) === filesBefore,
    `${filesBefore} / ${await keptFiles()}`);
  const scaled = await downloadLesson('2');
  check('the GIF at 1280 x 960 is the native --animation-scale=2 byte for byte',
    scaled.bytes.equals(nativeExport('demo', keystrokeFile('demo', sessionCodes), ['--animation-scale=2'])),
    `${scaled.bytes.length} bytes in ${scaled.saved}`);

  // A lesson that breaks off halfway: the page tells why, and the GIF of the
  // frames up to there is whole.
  await page.goto(origin + '?flags=1&play=broken.c&fast=1');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  check('the broken lesson ends with its message in Russian',
    (await page.textContent('#status')).includes('Урок прерван: broken.c, строка'),
    await page.textContent('#status'));
  const broken = await downloadLesson();
  check('the broken lesson still downloads as a whole GIF',
    broken.bytes.subarray(0, 6).equals(GIF_HEADER) && broken.bytes[broken.bytes.length - 1] === GIF_TRAILER);
  check("the broken lesson's GIF is the native one byte for byte",
    broken.bytes.equals(nativeExport('broken', brokenKeystrokeFile('broken', sessionCodes, 12))),
    `${broken.bytes.length} bytes in ${broken.saved}`);
  check('the page says where the lesson stopped', broken.status.includes('Урок прерван: broken.c, строка'), broken.status);

  // The benchmark's lesson: 1 000 keys.
  await page.goto(origin + '?flags=1&play=bench.c&fast=1');
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  const bench = await downloadLesson();
  check("the 1 000-key lesson's GIF is the native one byte for byte",
    bench.bytes.equals(nativeExport('bench', benchLesson())), `${bench.bytes.length} bytes in ${bench.saved}`);
  const exportFigure = `the 1 000-key lesson exported in the page in ${bench.ms.toFixed(0)} ms (${bench.bytes.length} bytes)`;
  check('the export page reports no error', errors.length === 0, errors.join('\n  '));

  console.log(`title screen shown ${titleAt.toFixed(0)} ms after the page began loading`);
  console.log(exportFigure);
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
  if (checks.failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the pictures and dumps are in ${work}`);
}
checks.finish();
