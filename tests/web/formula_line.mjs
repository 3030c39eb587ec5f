// Formulas as one line in the page, in a real browser (Debian's chromium
// through playwright-core): the expression-value tool opened, a formula
// typed into #formula-line and drawn by its Enter, another pasted over the
// screen (a paste event), one that cannot be drawn; every answer read from
// #screen-grid. The session is recorded in the page, and the recording,
// played by the desktop build, must end on the same text and grid.
//
//   node formula_line.mjs NATIVE_BINARY PAGE_DIR NODE_MODULES [SHOTS_DIR]
// SHOTS_DIR, when given, gets screenshots of the page at a desktop's, a
// tablet's and a phone's size.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { makeChecks } from './checks.mjs';

const [native, pageDir, modules, shots] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !pageDir || !modules) {
  console.error('usage: node formula_line.mjs NATIVE_BINARY PAGE_DIR NODE_MODULES [SHOTS_DIR]');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { chromiumLaunchOptions } = await import(pathToFileURL(path.join(here, 'chromium_launch.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);

const WAIT_MS = 60000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-formula-line-'));
const checks = makeChecks();
const { check } = checks;

const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const file of ['index.html', 'page.js', 'page.css', 'offline.js', 'file-budget.js', 'share.js', 'formula-line.js', 'workbench.js', 'workbench.wasm'])
  fs.copyFileSync(path.join(pageDir, file), path.join(site, file));

// The answer window of the tool: grid rows 41 and 42, columns 14..34.
const answer = (grid) => {
  const rows = grid.split('\n');
  const cells = (row) => [...(rows[row] || '')].slice(14, 35).join('').trim();
  return cells(41) + '|' + cells(42);
};
const messageLine = (text) => [...(text.split('\n')[23] || '')].slice(1, 43).join('').trim();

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
  const settle = () => page.waitForFunction(() => document.body.dataset.state === 'waiting');
  const grid = () => page.textContent('#screen-grid');
  const text = () => page.textContent('#screen-text');

  await page.goto(origin + '?flags=1&record=line.c');
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.trim() !== '');
  await settle();  // the title goes by itself; the menu waits
  await page.keyboard.press('Enter');
  await settle();

  // The formula line: Enter draws, the keys go back to the screen.
  await page.fill('#formula-line', '2^10+sqrt(16)/4');
  await page.press('#formula-line', 'Enter');
  await settle();
  check('the formula line hands the keys back to the screen',
    await page.evaluate(() => document.activeElement === document.getElementById('keyboard')));
  check('the root sign is drawn in the formula window', (await grid()).includes('√'));
  check('the formula line keeps its text', (await page.inputValue('#formula-line')) === '2^10+sqrt(16)/4');
  await page.keyboard.press('Enter');
  await settle();
  check('the formula line\'s formula gives 1025', answer(await grid()) === '|1025', answer(await grid()));

  // A paste over the screen, with the clipboard's text in the event.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'sin(pi/6)');
    document.getElementById('keyboard').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  });
  await settle();
  await page.keyboard.press('Enter');
  await settle();
  check('the pasted formula gives 0,5', answer(await grid()) === '|0,5', answer(await grid()));
  check('the paste typed nothing into the keyboard field', (await page.inputValue('#keyboard')) === '');

  // One that cannot be drawn: the message, and the window as it was.
  const before = await grid();
  await page.fill('#formula-line', '2**3');
  await page.press('#formula-line', 'Enter');
  await settle();
  check('the message names what and where', messageLine(await text()) === 'Пропущено число или буква (позиция 3)',
    messageLine(await text()));
  check('the formula window is as it was', (await grid()) === before);

  // A paste into the formula line itself stays the line's.
  await page.fill('#formula-line', '');
  await page.focus('#formula-line');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'x+1');
    const field = document.getElementById('formula-line');
    const pasted = field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    window.pasteLeftToField = pasted;
  });
  check('a paste into the formula line is left to it', await page.evaluate(() => window.pasteLeftToField === true));

  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    for (const [name, width, height] of [['desktop', 1280, 900], ['tablet', 820, 1180], ['phone', 390, 844]]) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: path.join(shots, `formula-line-${name}.png`), fullPage: true });
    }
    await page.setViewportSize({ width: 1280, height: 900 });
  }

  // The recording holds the drawing's keys: the desktop build plays it to
  // the same screen. (A line that could not be drawn typed no key, so its
  // message is not in the recording: the next key takes it away first.)
  await page.focus('#keyboard');
  await page.keyboard.press('ArrowRight');
  await settle();
  const shownText = await text();
  const shownGrid = await grid();
  const recorded = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/files/line.c'))));
  const folder = path.join(work, 'native');
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, 'line.c'), recorded);
  try {
    execFileSync(native, ['--headless', '--dump-text=dump.text', '--dump-grid=dump.grid', '1', '*line.c'],
      { cwd: folder, timeout: WAIT_MS, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    // The session is still being recorded, so its file has no end record yet:
    // the playback says so and ends with status 1, its screen complete.
    const stillRecording = error.status === 1 &&
      String(error.stderr).includes('line.c') && String(error.stderr).includes('breaks off before its end record');
    check('the recording plays natively', stillRecording, String(error.stderr || error));
  }
  const nativeText = fs.readFileSync(path.join(folder, 'dump.text'), 'utf8');
  const nativeGrid = fs.readFileSync(path.join(folder, 'dump.grid'), 'utf8');
  check('the recording played natively ends on the page\'s grid', nativeGrid === shownGrid);
  check('the recording played natively ends on the page\'s text', nativeText === shownText);
  check('the page reports no error', errors.length === 0, errors.join('\n  '));
} catch (error) {
  check('the session runs', false, String(error && error.stack || error));
} finally {
  if (context) await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  if (checks.failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the files are in ${work}`);
}
checks.finish();
