// The page in a classroom (Debian's chromium through playwright-core),
// against the desktop build for the same keys:
//   1. a tablet (touch, 820 x 1180): a session driven only by taps on the
//      key bar and text from the device's keyboard ends on the native dumps
//      of the same keys; a formula typed into the formula line; a menu
//      item chosen by two taps; a Да/Нет answered by taps;
//   2. a recording made by pointing with the mouse, ended with "Закончить",
//      plays back natively to the screen the page showed; captions from the
//      key bar and from Alt + keypad 2 5 1 are in it; its name taken again
//      gets a choice, not a start;
//   3. a phone (360 x 740): no horizontal scrolling, every key-bar button
//      within the width;
//   4. axe-core finds no violation on the title screen, the menu, a tool
//      and the file list;
//   5. the live region says little while typing; Ctrl + Down leaves the
//      screen; "Начать заново" after "Конец работы" gives the title screen;
//      a deleted file stays deleted across a reload.
//
//   node classroom.mjs NATIVE_BINARY PAGE_DIR NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromiumLaunchOptions } from './chromium_launch.mjs';
import { makeChecks } from './checks.mjs';

const [native, pageDir, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !pageDir || !modules) {
  console.error('usage: node classroom.mjs NATIVE_BINARY PAGE_DIR NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);
const AXE = path.join(modules, 'axe-core', 'axe.min.js');

const WAIT_MS = 60000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-classroom-'));
const checks = makeChecks();
const { check } = checks;

const ALL_TOOLS = '111111111111111';
const ENTER = 13;
const ESC = 27;
const UP = 0x4800;
const DOWN = 0x5000;
const LEFT = 0x4B00;
const RIGHT = 0x4D00;

// A keystroke file of the keys, 10 ms apart; the first key takes the title away.
function keystrokeFile(name, codes) {
  let body = `unsigned char far ${name}[]={\r\n'\xFD',\r\n`;
  for (const code of codes) body += (code > 255 ? `0,${code >> 8},10,0,` : `${code},10,0,`) + '\r\n';
  body += '255,10,0,\r\n};';
  return Buffer.from(body, 'latin1');
}

// The native build's text and grid dumps after playing a keystroke file.
function nativeDumps(name, file, flags = ALL_TOOLS) {
  const folder = fs.mkdtempSync(path.join(work, 'native-' + name + '-'));
  fs.writeFileSync(path.join(folder, name + '.c'), file);
  try {
    execFileSync(native, ['--headless', '--dump-text=dump.text', '--dump-grid=dump.grid', ...flags,
      `*${name}.c`], { cwd: folder, timeout: WAIT_MS, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    // A recording that runs out ends the run as its end record would.
  }
  return {
    text: fs.readFileSync(path.join(folder, 'dump.text'), 'utf8'),
    grid: fs.readFileSync(path.join(folder, 'dump.grid'), 'utf8'),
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

async function sameAsNative(page, reference, what) {
  const shown = await page.evaluate(() => ({
    text: document.getElementById('screen-text').textContent,
    grid: document.getElementById('screen-grid').textContent,
  }));
  check(`${what}: #screen-text is the native text dump`, shown.text === reference.text,
    firstDifference(shown.text, reference.text));
  check(`${what}: #screen-grid is the native grid dump`, shown.grid === reference.grid,
    firstDifference(shown.grid, reference.grid));
}

const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const file of ['index.html', 'page.js', 'page.css', 'offline.js', 'file-budget.js', 'share.js', 'key-bar.js',
  'page-controls.js', 'announcer.js', 'formula-line.js', 'workbench.js', 'workbench.wasm'])
  fs.copyFileSync(path.join(pageDir, file), path.join(site, file));
const server = await startServer(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch(chromiumLaunchOptions());
const errors = [];

async function open(options) {
  const context = await browser.newContext(options);
  context.setDefaultTimeout(WAIT_MS);
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(String(error)));
  return { context, page };
}
const settle = (page) => page.waitForFunction(() => document.body.dataset.state === 'waiting');
const ended = (page) => page.waitForFunction(() => document.body.dataset.state === 'ended');
// The menu is up once the title has gone (three seconds) and the program waits.
async function toTheMenu(page, search) {
  await page.goto(origin + search);
  await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('1990'));
  await page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
    !document.getElementById('screen-text').textContent.includes('1990'));
}

// Where a text cell of the screen (80 x 25) is in the page, and where a grid cell (80 x 49).
async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (x + 0.5) * box.width / 640, y: box.y + (y + 0.5) * box.height / 350 };
}
const textCell = (page, row, col) => screenPoint(page, 8 * col + 4, 14 * row + 7);
const gridCell = (page, row, col) => screenPoint(page, 8 * col + 4, 7 * row + 7);
// The text row and column where `words` stand on the screen.
async function find(page, words) {
  const lines = (await page.textContent('#screen-text')).split('\n');
  for (let row = 0; row < lines.length; ++row) {
    const col = [...lines[row]].join('').indexOf(words);
    if (col >= 0) return { row, col };
  }
  throw new Error(`"${words}" is not on the screen`);
}
const titleOfMenuItem = ['Вычисление значения выражения', 'Квадратный трехчлен'];

try {
  // 1. The tablet.
  {
    const { context, page } = await open({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true });
    await toTheMenu(page, `?flags=${ALL_TOOLS}`);
    check('the key bar is shown on a touch screen', await page.isVisible('#key-bar [data-key="Esc"]'));
    const codes = [0x20];  // the native file's key that takes the title away
    const tap = async (name, code) => {
      await page.tap(`#key-bar [data-key="${name}"]`);
      await settle(page);
      codes.push(...[].concat(code));
    };
    const type = async (text) => {
      await page.keyboard.insertText(text);
      await settle(page);
      codes.push(...[...text].map((c) => c.charCodeAt(0)));
    };
    await page.tap('#open-keyboard');
    await tap('Enter', ENTER);                                           // the first tool
    await tap('Up', UP); await type('1'); await tap('Down', DOWN); await tap('Left', LEFT);
    await tap('_', 0x5F); await tap('Down', DOWN); await tap('Left', LEFT); await type('x');
    await tap('Up', UP);                                                 // 1 over x
    await type('+'); await tap('AltK', 0x2500); await type('x');        // + the root of x
    await tap('Right', RIGHT); await tap('Up', UP); await tap('Alt2', 0x7900); await tap('Down', DOWN);  // squared
    await tap('Enter', ENTER);
    await type('2'); await tap('Enter', ENTER);                          // x = 2
    await tap('Esc', ESC); await tap('Enter', ENTER);                    // to the menu and back
    await tap('F10', 0x4400);                                            // a printout
    await sameAsNative(page, nativeDumps('tablet', keystrokeFile('tablet', codes)), 'key-bar session');
    const printed = await page.evaluate(() => Module.FS.readdir('/files').includes('print-001.prn'));
    check('F10 from the key bar printed', printed);

    // A formula typed with the device's keyboard into the formula line: its
    // Enter draws it, the key bar's Enter gives the answer, as a paste of the
    // same line (Ctrl+V, byte 22) does natively.
    await toTheMenu(page, `?flags=${ALL_TOOLS}`);
    await page.tap('#open-keyboard');
    await page.tap('#key-bar [data-key="Enter"]');
    await settle(page);
    const line = '2^10+sqrt(16)/4';
    await page.tap('#formula-line');
    await page.keyboard.insertText(line);
    await page.keyboard.press('Enter');
    await settle(page);
    await page.tap('#key-bar [data-key="Enter"]');
    await settle(page);
    await sameAsNative(page, nativeDumps('formula-line', keystrokeFile('line', [0x20, ENTER, 22, ENTER]),
      [`--clipboard=${line}`, ...ALL_TOOLS]), 'formula line on the tablet');

    // A menu item chosen by two taps: the highlight moves, then it is chosen.
    await toTheMenu(page, `?flags=${ALL_TOOLS}`);
    const second = await find(page, titleOfMenuItem[1]);
    const point = await textCell(page, second.row, second.col + 2);
    await page.touchscreen.tap(point.x, point.y);
    await settle(page);
    check('one tap moves the highlight', (await page.evaluate(() => document.title)).startsWith('workbench'));
    await page.touchscreen.tap(point.x, point.y);
    await settle(page);
    check('the second tap chooses the item', (await page.title()) === 'Квадратный трехчлен — workbench', await page.title());
    await sameAsNative(page, nativeDumps('menu-taps', keystrokeFile('menu', [0x20, DOWN, ENTER])), 'menu by taps');

    // A Да/Нет by taps: harmonic analysis asks at once whether the function is tabulated.
    await toTheMenu(page, `?flags=${ALL_TOOLS}`);
    const harmonic = await find(page, 'Гармонический анализ');
    const item = await textCell(page, harmonic.row, harmonic.col);
    await page.touchscreen.tap(item.x, item.y);
    await settle(page);
    await page.touchscreen.tap(item.x, item.y);
    await settle(page);
    const question = await find(page, 'Да Нет');
    const no = await textCell(page, question.row, question.col + 4);
    await page.touchscreen.tap(no.x, no.y);   // Нет highlighted
    await settle(page);
    await page.touchscreen.tap(no.x, no.y);   // and chosen
    await settle(page);
    const menuKeys = Array(12).fill(DOWN);
    await sameAsNative(page, nativeDumps('yes-no', keystrokeFile('yesno', [0x20, ...menuKeys, ENTER, RIGHT, ENTER])),
      'Нет by taps');
    check('the tablet page reports no error', errors.length === 0, errors.join('\n  '));
    await page.screenshot({ path: path.join(work, 'tablet.png'), fullPage: true });
    await context.close();
  }

  // 2. A recording made by pointing, with captions; then its name again.
  {
    const { context, page } = await open({ viewport: { width: 1280, height: 900 } });
    await toTheMenu(page, `?flags=${ALL_TOOLS}&record=${encodeURIComponent('урок.c')}`);
    const second = await find(page, titleOfMenuItem[1]);
    const item = await textCell(page, second.row, second.col);
    await page.mouse.dblclick(item.x, item.y);                  // a double click chooses
    await page.waitForFunction(() => document.title.startsWith('Квадратный'));
    await settle(page);
    // The key bar's caption, and Alt + keypad 2 5 1: each asks for a caption's text.
    await page.click('#key-bar-toggle');
    await page.click('#key-bar [data-key="Caption"]');
    await settle(page);
    await page.keyboard.insertText('А');
    await settle(page);
    await page.click('#key-bar [data-key="Enter"]');
    await settle(page);
    await page.focus('#keyboard');
    await page.keyboard.down('Alt');
    for (const digit of ['Numpad2', 'Numpad5', 'Numpad1']) await page.keyboard.press(digit);
    await page.keyboard.up('Alt');
    await settle(page);
    await page.keyboard.insertText('Б');
    await settle(page);
    await page.keyboard.press('Enter');
    await settle(page);
    // A click in the formula window moves the cursor; then a coefficient.
    const cell = await gridCell(page, 12, 20);
    await page.mouse.click(cell.x, cell.y);
    await settle(page);
    await page.keyboard.type('3');
    await settle(page);
    const shown = await page.evaluate(() => ({
      text: document.getElementById('screen-text').textContent,
      grid: document.getElementById('screen-grid').textContent,
    }));
    await page.click('#finish');
    await ended(page);
    const recording = Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/files/урок.c'))));
    fs.writeFileSync(path.join(work, 'pointing.c'), recording);
    const played = nativeDumps('pointing', recording);
    check('the recording made by pointing plays natively to the same text', played.text === shown.text,
      firstDifference(played.text, shown.text));
    check('the recording made by pointing plays natively to the same grid', played.grid === shown.grid,
      firstDifference(played.grid, shown.grid));
    // A caption is the key byte 251, written as a character (pauses are numbers).
    const captions = recording.toString('latin1').match(/'\xFB'/g) || [];
    check('both captions are in the recording', captions.length === 2, recording.toString('latin1'));
    check('the recording is closed whole', recording.toString('latin1').trimEnd().endsWith('};'));
    check('"Начать заново" is in front after the end',
      await page.evaluate(() => document.activeElement === document.getElementById('restart')));

    // The same name again: a choice in Russian, never a start.
    await page.goto(origin + `?flags=${ALL_TOOLS}&record=${encodeURIComponent('урок.c')}`);
    await page.waitForSelector('#name-taken', { state: 'visible' });
    check('a taken name is offered for playing', (await page.textContent('#name-taken')).includes('урок.c'));
    check('a taken name does not start the program', (await page.textContent('#screen-text')) === '');
    await page.click('[data-action="play-taken"]');
    await ended(page);
    check('playing the taken lesson shows its screen', (await page.textContent('#screen-text')) === shown.text,
      firstDifference(await page.textContent('#screen-text'), shown.text));
    // Recording from the page's own button under a taken name.
    await page.click('#record');
    await page.fill('#record-name', 'урок');
    await page.press('#record-name', 'Enter');
    await page.waitForSelector('#name-taken', { state: 'visible' });
    await page.click('[data-action="rename"]');
    await page.fill('#record-name', 'второй');
    await page.press('#record-name', 'Enter');
    await page.waitForURL(/record=/);
    await page.waitForFunction(() => document.body.dataset.state === 'waiting');
    check('a new name records', decodeURIComponent(page.url()).includes('record=второй.c'), page.url());
    // A keystroke file with a Cyrillic name is taken by the upload control.
    await page.setInputFiles('#upload', { name: 'дроби.c', mimeType: 'text/plain', buffer: recording });
    await page.waitForURL(/play=/);
    await ended(page);
    check('an upload named in Russian plays', decodeURIComponent(page.url()).includes('play=дроби.c') &&
      (await page.textContent('#screen-text')) === shown.text, page.url());
    const closed = (name) => page.evaluate((file) => new TextDecoder('latin1').decode(Module.FS.readFile(file)),
      '/files/' + name);
    check('the recording left for the upload is closed whole', (await closed('второй.c')).trimEnd().endsWith('};'),
      await closed('второй.c'));
    await page.goto(origin + `?flags=${ALL_TOOLS}&record=${encodeURIComponent('третий.c')}`);
    await page.waitForFunction(() => document.body.dataset.state === 'waiting');
    // "Начать заново" in the middle of a recording closes it whole first.
    await page.keyboard.press('Enter');
    await settle(page);
    await page.click('#restart');
    await page.waitForFunction(() => !location.search.includes('record='));
    await page.waitForFunction(() => document.body.dataset.state === 'waiting');
    check('a recording left by "Начать заново" is closed whole', (await closed('третий.c')).trimEnd().endsWith('};'),
      await closed('третий.c'));
    check('the recording page reports no error', errors.length === 0, errors.join('\n  '));
    await context.close();
  }

  // 3. The phone.
  {
    const { context, page } = await open({ viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true });
    await toTheMenu(page, `?flags=${ALL_TOOLS}`);
    const layout = await page.evaluate(() => ({
      scrollWidth: document.documentElement.scrollWidth,
      width: window.innerWidth,
      outside: [...document.querySelectorAll('#key-bar button')].filter((button) => {
        const box = button.getBoundingClientRect();
        return box.left < 0 || box.right > window.innerWidth || box.width === 0;
      }).map((button) => button.dataset.key || button.id),
      screen: document.getElementById('screen').getBoundingClientRect().width,
    }));
    check('no horizontal scrolling on a phone', layout.scrollWidth <= layout.width,
      `${layout.scrollWidth} > ${layout.width}`);
    check('every key-bar button is within the phone\'s width', layout.outside.length === 0, layout.outside.join(' '));
    check('the screen takes the phone\'s width', layout.screen >= 340, String(layout.screen));
    await page.screenshot({ path: path.join(work, 'phone.png'), fullPage: true });
    await context.close();
  }

  // 4. axe-core in four states.
  {
    const { context, page } = await open({ viewport: { width: 1280, height: 900 } });
    const axe = async (state) => {
      await page.addScriptTag({ path: AXE });
      const found = await page.evaluate(async () => {
        const result = await window.axe.run(document, { resultTypes: ['violations'] });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
      check(`axe-core finds no violation: ${state}`, found.length === 0, found.join('\n  '));
    };
    await page.goto(origin + `?flags=${ALL_TOOLS}`);
    await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('1990'));
    await axe('title screen');
    await page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
      !document.getElementById('screen-text').textContent.includes('1990'));
    await axe('menu');
    check('the menu names itself in the page title', (await page.title()).includes('workbench'), await page.title());
    const lastSaid = () => page.evaluate(() => Module.page.announced.recent.at(-1));
    await page.keyboard.press('ArrowDown');
    await settle(page);
    check('the newly highlighted item is said, and only it', (await lastSaid()) === 'Квадратный трехчлен', await lastSaid());
    await page.keyboard.press('Enter');
    await settle(page);
    const entered = await lastSaid();
    check('entering a tool says its name in a few words', entered.startsWith('Квадратный трехчлен') && entered.length <= 240,
      entered);
    check('the page title names the tool', (await page.title()) === 'Квадратный трехчлен — workbench', await page.title());
    check('the canvas names the tool', (await page.getAttribute('#screen', 'aria-label')).includes('Квадратный трехчлен'));
    await axe('tool');

    // 5. The live region while typing: three characters, little said.
    const before = await page.evaluate(() => Module.page.announced.characters);
    for (const character of 'x+1') {
      await page.keyboard.type(character);
      await settle(page);
    }
    const said = await page.evaluate((from) => Module.page.announced.characters - from, before);
    check('three characters typed announce fewer than 300 characters', said < 300, String(said));
    // The program's own messages, as the page shows them.
    const MESSAGES = [
      ['broken.c, line 15: a number above 255; the playback ends', 'Урок прерван: broken.c, строка 15: число больше 255'],
      ['cannot open урок.c: No such file or directory', 'Файл урок.c не открывается: такого файла нет'],
      ['broken.c, line 3: no value in 64 KiB; cannot write broken.gif: No space left on device',
        'Урок прерван: broken.c, строка 3: 64 КБ без единого значения; Файл broken.gif не записывается: нет места'],
      ['the lesson export is not part of this build', 'Запись урока в GIF в этой сборке недоступна'],
      ['something new went wrong', 'Ошибка: something new went wrong'],
      ['Нет формулы!', 'Нет формулы!'],
    ];
    for (const [message, russian] of MESSAGES) {
      const shown = await page.evaluate((text) => Module.controls.russianMessage(text), message);
      check(`"${message}" is shown in Russian`, shown === russian, shown);
    }
    check('the live region is not the whole screen',
      (await page.getAttribute('#screen-reader', 'aria-live')) === null &&
      (await page.getAttribute('#announcer', 'aria-live')) === 'polite');
    await page.keyboard.press('F10');
    await settle(page);
    await page.waitForSelector('#file-list [data-action="delete"]');
    await axe('file list');

    // The browser keeps Ctrl+L and Alt+D (to the address bar) even over the screen.
    const keptByTheBrowser = await page.evaluate(() => [['KeyL', 'l', true, false], ['KeyD', 'd', false, true]]
      .map(([code, key, ctrlKey, altKey]) => document.getElementById('keyboard').dispatchEvent(
        new KeyboardEvent('keydown', { code, key, ctrlKey, altKey, bubbles: true, cancelable: true }))));
    check('Ctrl+L and Alt+D are left to the browser', keptByTheBrowser.every(Boolean), String(keptByTheBrowser));
    // The documented key leaves the screen; Tab goes on between the controls.
    await page.focus('#keyboard');
    await page.keyboard.press('Control+ArrowDown');
    const focused = await page.evaluate(() => document.activeElement.id);
    check('Ctrl + Down moves the focus out of the screen', focused !== 'keyboard' && focused !== '', focused);
    check('Ctrl + Down is shown beside the screen', (await page.textContent('#screen-hint')).includes('Ctrl + ↓'));
    await page.keyboard.press('Tab');
    const next = await page.evaluate(() => document.activeElement.id);
    check('Tab moves on between the controls', next !== focused && next !== 'keyboard', next);
    const text = await page.textContent('#screen-text');
    await page.keyboard.press('Escape');
    check('keys outside the screen do not reach the program', (await page.textContent('#screen-text')) === text);

    // "Конец работы", then "Начать заново".
    await page.focus('#keyboard');
    await page.keyboard.press('Escape');
    await settle(page);
    for (let i = 0; i < 14; ++i) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await ended(page);
    check('the end is said in Russian', (await page.textContent('#status')) === 'Работа окончена',
      await page.textContent('#status'));
    await page.click('#restart');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('1990'));
    check('"Начать заново" after "Конец работы" gives the title screen', true);

    // A file deleted stays deleted across a reload.
    await page.waitForSelector('#file-list [data-action="delete"][data-name="print-001.png"]');
    await page.click('#file-list [data-action="delete"][data-name="print-001.png"]');
    await page.waitForFunction(() => !document.getElementById('file-list').textContent.includes('print-001.png'));
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.state === 'waiting');
    const kept = await page.evaluate(() => Module.FS.readdir('/files'));
    check('a deleted file is gone after a reload', !kept.includes('print-001.png') && kept.includes('print-001.prn'),
      kept.join(' '));
    check('the page reports no error', errors.length === 0, errors.join('\n  '));
    await context.close();
  }

  // The tools from the page's check boxes, kept in the browser; full screen
  // with Esc for the workbench.
  {
    const { context, page } = await open({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(() => {
      window.lockedKeys = [];
      if (navigator.keyboard) {
        navigator.keyboard.lock = (keys) => {
          window.lockedKeys.push(...keys);
          return Promise.resolve();
        };
      }
    });
    await toTheMenu(page, '');
    check('without flags every tool is offered', (await page.textContent('#screen-text')).includes('Статистика'));
    check('the check boxes carry the menu titles', (await page.textContent('#tools')).includes('Гармонический анализ') &&
      (await page.locator('#tools input[type=checkbox]').count()) === 15);
    await page.uncheck('#tools input[value="13"]');
    check('the choice is kept', (await page.evaluate(() => localStorage.getItem('workbench-tools'))) === '111111111111101');
    await page.click('#restart');
    await page.waitForFunction(() => document.getElementById('screen-text').textContent.includes('1990'));
    await page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
      !document.getElementById('screen-text').textContent.includes('1990'));
    const menu = await page.textContent('#screen-text');
    check('the menu offers the checked tools only', !menu.includes('Статистика') && menu.includes('Конец работы'));
    check('the check box stays unchecked after the restart', !(await page.isChecked('#tools input[value="13"]')));

    await page.click('#full-screen');
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.waitForFunction(() => window.lockedKeys.includes('Escape'));
    check('full screen asks the browser for Esc', true);
    await page.keyboard.press('Enter');
    await settle(page);
    const tool = await page.title();
    await page.keyboard.press('Escape');
    await settle(page);
    check('Esc in full screen reaches the workbench', tool !== (await page.title()) && (await page.title()).startsWith('workbench'),
      `${tool} / ${await page.title()}`);
    await context.close();
  }

  // Opened as a file: a Russian word on how to serve it.
  {
    const { context, page } = await open({ viewport: { width: 1280, height: 900 } });
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
    await page.waitForFunction(() => document.body.dataset.state === 'unserved');
    check('from file:// the page says it must be served', (await page.textContent('#status')).includes('scripts/serve-web'));
    await context.close();
  }
} catch (error) {
  check('the classroom session runs', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.close();
  if (checks.failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the pictures and dumps are in ${work}`);
}
checks.finish();
