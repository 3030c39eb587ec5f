// What the page's live region says as the tools compute (Debian's chromium
// through playwright-core): the windows just written, each by its Russian
// name, the message line last; a few words while typing; a bar opened over
// the screen (the caption asked for while recording) read as it stands;
// axe-core finds no violation with an answer on the screen; the page is
// photographed at desktop, tablet and phone sizes into the test's own
// folder (kept with KEEP_SCREENSHOTS=1).
//
//   node screen_reader.mjs PAGE_DIR NODE_MODULES
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromiumLaunchOptions } from './chromium_launch.mjs';
import { makeChecks } from './checks.mjs';

const [pageDir, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!pageDir || !modules) {
  console.error('usage: node screen_reader.mjs PAGE_DIR NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);
const AXE = path.join(modules, 'axe-core', 'axe.min.js');

const WAIT_MS = 60000;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-screen-reader-'));
const checks = makeChecks();
const { check } = checks;

const site = path.join(work, 'site');
fs.mkdirSync(site);
for (const file of ['index.html', 'page.js', 'page.css', 'offline.js', 'file-budget.js', 'share.js', 'key-bar.js',
  'page-controls.js', 'announcer.js', 'formula-line.js', 'workbench.js', 'workbench.wasm'])
  fs.copyFileSync(path.join(pageDir, file), path.join(site, file));
const server = await startServer(site, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch(chromiumLaunchOptions());
const errors = [];
const said = [];

const SIZES = [
  { name: 'desktop', viewport: { width: 1280, height: 900 } },
  { name: 'tablet', viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true },
  { name: 'phone', viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true },
];

async function open(size) {
  const { name, ...options } = size;
  const context = await browser.newContext(options);
  context.setDefaultTimeout(WAIT_MS);
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(`${name}: ${error}`));
  return { context, page };
}
const settle = (page) => page.waitForFunction(() => document.body.dataset.state === 'waiting');
// The live region's words once the frame that writes them has run.
const liveText = async (page) => {
  const text = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
    requestAnimationFrame(() => resolve(document.getElementById('announcer').textContent)))));
  said.push(text);
  return text;
};
const lastSaid = (page) => page.evaluate(() => Module.page.announced.recent.at(-1) || '');

// The one tool of the flags, opened from the menu.
async function openTool(page, flags) {
  await page.goto(origin + `?flags=${flags}`);
  await page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
    document.getElementById('screen-text').textContent.includes('Выберите нужную операцию'));
  await page.keyboard.press('Enter');
  await settle(page);
}

async function type(page, keys) {
  for (const key of keys) {
    if (key.length > 1) await page.keyboard.press(key);
    else await page.keyboard.type(key);
    await settle(page);
  }
}

async function axe(page, state) {
  await page.addScriptTag({ path: AXE });
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  check(`axe-core finds no violation: ${state}`, found.length === 0, found.join('\n  '));
}

const EXPRESSION_VALUE = '1';
const TRINOMIAL = '01';

try {
  // 1. Expression value, at each size: the tool and what to do on entry;
  // the answer by its name once computed.
  for (const size of SIZES) {
    const { context, page } = await open(size);
    await openTool(page, EXPRESSION_VALUE);
    const entered = await liveText(page);
    check(`${size.name}: entering says the tool and what to do`,
      entered === 'Вычисление значения выражения. Напишите формулу и нажмите Enter', entered);
    const before = await page.evaluate(() => Module.page.announced.characters);
    await type(page, ['2', '+', '3']);
    const typing = await page.evaluate((from) => Module.page.announced.characters - from, before);
    check(`${size.name}: typing a formula says little`, typing < 120, String(typing));
    check(`${size.name}: the formula being written is read back`, (await lastSaid(page)) === 'Формула: 2+3',
      await lastSaid(page));
    await type(page, ['Enter']);
    const answer = await liveText(page);
    check(`${size.name}: the computed answer is said by its name`, answer.startsWith('Ответ: 5'), answer);
    if (size.name === 'desktop') await axe(page, 'an answer on the screen');
    await page.screenshot({ path: path.join(work, `${size.name}.png`), fullPage: true });
    await context.close();
  }

  // 2. Windows that share a name are told apart by their place.
  {
    const { context, page } = await open(SIZES[0]);
    await openTool(page, TRINOMIAL);
    // x² − 5x + 6: from a's window Left to its sign, then sign and three cells each.
    await type(page, ['ArrowLeft', ...'+1  -5  +6  ', 'Enter']);
    const roots = await liveText(page);
    check('the trinomial\'s roots are said as Корень 1 and Корень 2',
      roots.startsWith('Корень 1: x = + 3 ¹. Корень 2: x = + 2 ². Полный квадрат:'), roots);
    await context.close();
  }

  // 3. A message alone, with no label before it.
  {
    const { context, page } = await open(SIZES[0]);
    await openTool(page, EXPRESSION_VALUE);
    await type(page, ['Enter']);
    const message = await liveText(page);
    check('a message is said as it stands, without a name before it', message === 'Нет формулы!', message);
    await context.close();
  }

  // 4. A bar opened over the screen: the caption asked for while recording
  // is read out as it stands and as it is typed, under no window's name;
  // the title it covered comes back unsaid.
  {
    const { context, page } = await open(SIZES[0]);
    await page.goto(origin + `?flags=${EXPRESSION_VALUE}&record=${encodeURIComponent('урок.c')}`);
    await page.waitForFunction(() => document.body.dataset.state === 'waiting' &&
      document.getElementById('screen-text').textContent.includes('Выберите нужную операцию'));
    await page.keyboard.press('Enter');
    await settle(page);
    await page.keyboard.down('Alt');
    for (const digit of ['Numpad2', 'Numpad5', 'Numpad1']) await page.keyboard.press(digit);
    await page.keyboard.up('Alt');
    await settle(page);
    const asked = await liveText(page);
    check('the caption\'s bar is said as it stands', asked === 'Фраза', asked);
    await page.keyboard.insertText('А');
    await settle(page);
    const typed = await liveText(page);
    check('the caption typed into the bar is read back', typed === 'Фраза А', typed);
    const before = await page.evaluate(() => Module.page.announced.recent.length);
    await page.keyboard.press('Enter');
    await settle(page);
    const after = await page.evaluate(() => Module.page.announced.recent.length);
    check('the title coming back is not said', after === before, await lastSaid(page));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

check('no error on the page', errors.length === 0, errors.join('\n  '));
console.log(`said:\n  ${said.join('\n  ')}`);
// The screenshots stay to be looked at when asked for (KEEP_SCREENSHOTS=1) or when a check failed.
const keep = checks.failed > 0 || process.env.KEEP_SCREENSHOTS === '1';
if (!keep) fs.rmSync(work, { recursive: true, force: true });
checks.finish(keep ? `; screenshots in ${work}` : '');
