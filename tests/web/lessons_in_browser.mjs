// The lessons in the page, on a tablet (Debian's chromium through
// playwright-core, touch and a tablet's screen), served by web/serve.mjs
// from the site folder that scripts/build-web writes:
//   1. #lessons lists every lesson of lessons.json with its title and its line;
//   2. a tap on one plays it, with every tool offered, to the native build's
//      screen (the text, the grid and the canvas);
//   3. its GIF link gives the native --export-animation's bytes;
//   4. the guide is published beside the page: its headings carry the
//      anchors its links name, and every picture loads.
//
//   node lessons_in_browser.mjs NATIVE_BINARY SITE_DIR PNG_PIXELS NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromiumLaunchOptions } from './chromium_launch.mjs';
import { makeChecks } from './checks.mjs';

const [native, siteDir, pngPixels, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!native || !siteDir || !pngPixels || !modules) {
  console.error('usage: node lessons_in_browser.mjs NATIVE_BINARY SITE_DIR PNG_PIXELS NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'serve.mjs')).href);

const WAIT_MS = 60000;
const ALL_TOOLS = Array(15).fill('1');
const PLAYED = '04-linear-system.c';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-lessons-browser-'));
const checks = makeChecks();
const { check } = checks;

// The lesson as the native build plays it, and its GIF.
function nativeRun(file) {
  const folder = path.join(work, 'native');
  fs.mkdirSync(folder, { recursive: true });
  fs.copyFileSync(path.join(siteDir, file), path.join(folder, file));
  execFileSync(native, ['--headless', '--dump-text=dump.text', '--dump-grid=dump.grid', '--dump-screen=dump.png',
    ...ALL_TOOLS, `*${file}`], { cwd: folder, timeout: WAIT_MS });
  execFileSync(native, ['--headless', '--export-animation=lesson.gif', ...ALL_TOOLS, `*${file}`],
    { cwd: folder, timeout: WAIT_MS });
  const read = (name) => fs.readFileSync(path.join(folder, name));
  return { text: read('dump.text').toString('utf8'), grid: read('dump.grid').toString('utf8'),
    pixels: execFileSync(pngPixels, [path.join(folder, 'dump.png')]), gif: read('lesson.gif') };
}

const lessons = JSON.parse(fs.readFileSync(path.join(siteDir, 'lessons.json'), 'utf8'));
const reference = nativeRun(PLAYED);
const server = await startServer(siteDir, 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch(chromiumLaunchOptions());
try {
  const context = await browser.newContext({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true });
  context.setDefaultTimeout(WAIT_MS);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));

  // 1. The list, with the page's fast setting, and no tools chosen yet.
  await page.goto(origin + 'index.html?fast=1');
  await page.waitForSelector('#lessons:not([hidden]) .lesson-play');
  const listed = await page.$$eval('#lesson-list li', (items) => items.map((li) => ({
    file: li.querySelector('.lesson-play').dataset.lesson,
    title: li.querySelector('strong').textContent,
    line: li.querySelector('.lesson-line').textContent,
    gif: li.querySelector('.lesson-gif').getAttribute('href'),
  })));
  check('every lesson is listed', listed.length === lessons.length, `${listed.length} of ${lessons.length}`);
  for (const [i, lesson] of lessons.entries()) {
    const item = listed[i] || {};
    check(`${lesson.file}: its title and its line`, item.file === lesson.file && item.title === lesson.title &&
      item.line === lesson.description, JSON.stringify(item));
    check(`${lesson.file}: its GIF is offered`, item.gif === lesson.file.replace(/\.c$/, '.gif'), item.gif);
  }

  // 2. A tap plays it with every tool offered.
  await page.locator(`.lesson-play[data-lesson="${PLAYED}"]`).tap();
  await page.waitForURL((url) => url.searchParams.get('play') === PLAYED);
  const address = new URL(page.url());
  check('the tapped lesson is played with every tool offered, fast kept',
    address.searchParams.get('flags') === '111111111111111' && address.searchParams.get('fast') === '1', page.url());
  await page.waitForFunction(() => document.body.dataset.state === 'ended');
  const shown = await page.evaluate(() => ({
    text: document.getElementById('screen-text').textContent,
    grid: document.getElementById('screen-grid').textContent,
    png: document.getElementById('screen').toDataURL('image/png'),
  }));
  check('the lesson ends on the native text', shown.text === reference.text);
  check('the lesson ends on the native grid', shown.grid === reference.grid);
  const canvasPng = path.join(work, 'canvas.png');
  fs.writeFileSync(canvasPng, Buffer.from(shown.png.split(',')[1], 'base64'));
  check('the lesson ends on the native screen', execFileSync(pngPixels, [canvasPng]).equals(reference.pixels),
    `canvas picture in ${canvasPng}`);

  // 3. The GIF link.
  const gif = await page.request.get(origin + PLAYED.replace(/\.c$/, '.gif'));
  check('the GIF is the native export, byte for byte', gif.ok() && (await gif.body()).equals(reference.gif),
    `${gif.status()}`);

  // 4. The guide beside the page.
  const guideHref = await page.getAttribute('#guide-link', 'href');
  await page.goto(new URL(guideHref, page.url()).href);
  await page.waitForLoadState('load');
  const guide = await page.evaluate(() => ({
    title: document.title,
    missing: [...document.querySelectorAll('a[href^="#"]')].map((a) => decodeURIComponent(a.hash.slice(1)))
      .filter((id) => !document.getElementById(id)),
    images: [...document.images].map((img) => ({ src: img.getAttribute('src'), width: img.naturalWidth })),
  }));
  check('the guide is the Russian guide', /руководство/i.test(guide.title), guide.title);
  check('every anchor of the guide is a heading', guide.missing.length === 0, guide.missing.join(', '));
  check('the guide shows its pictures', guide.images.length >= 16 && guide.images.every((img) => img.width === 640),
    JSON.stringify(guide.images.filter((img) => img.width !== 640)));
  check('the page reports no error', errors.length === 0, errors.join('\n  '));
} catch (error) {
  check('the lessons run in the browser', false, String(error && error.stack || error));
} finally {
  await browser.close();
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  if (checks.failed === 0) fs.rmSync(work, { recursive: true, force: true });
  else console.log(`the pictures and dumps are in ${work}`);
}
checks.finish();
