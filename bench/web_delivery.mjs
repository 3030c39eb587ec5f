// How quickly the page arrives over a school's link: chromium with the
// network emulated (10 Mbit/s each way, 40 ms round trip) loads the site
// from web/serve.mjs, and the table gives the bytes on the wire (all the
// server sent, the service worker's own fetches included, until the network
// is idle) and the time from the start of the navigation until the title
// screen is shown:
//   - the site as published (brotli), on a first visit with empty caches;
//   - the same site without its compressed copies (the raw files), likewise;
//   - the published site again once its service worker keeps it;
// each the median of ROUNDS visits, side by side in one run.
//   node bench/web_delivery.mjs SITE_DIR NODE_MODULES
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const [siteDir, modules] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!siteDir || !modules) {
  console.error('usage: node bench/web_delivery.mjs SITE_DIR NODE_MODULES');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
const { startServer } = await import(pathToFileURL(path.join(here, '..', 'web', 'serve.mjs')).href);

const ROUNDS = 5;
const LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
const BUDGET = { bytes: 250 * 1024, coldMs: 400, workerMs: 100 };

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-delivery-'));
const raw = path.join(work, 'raw');
fs.mkdirSync(raw);
for (const name of fs.readdirSync(siteDir)) {
  if (!/\.(br|gz)$/.test(name)) fs.copyFileSync(path.join(siteDir, name), path.join(raw, name));
}

const browser = await chromium.launch({
  executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true,
  chromiumSandbox: process.getuid?.() !== 0,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});

// Bytes the server has sent, over all its connections so far.
function sentBytes(server) {
  let total = server.closedBytes || 0;
  for (const socket of server.sockets) total += socket.bytesWritten;
  return total;
}
function countBytes(server) {
  server.sockets = new Set();
  server.closedBytes = 0;
  server.on('connection', (socket) => {
    server.sockets.add(socket);
    socket.on('close', () => {
      server.sockets.delete(socket);
      server.closedBytes += socket.bytesWritten;
    });
  });
}

// One visit: bytes on the wire and ms from the navigation's start to the
// title on the screen.
async function visit(page, server, url, withWorker) {
  const before = sentBytes(server);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.page && Module.page.timings.titleAt > 0,
    null, { timeout: 60000 });
  const titleMs = await page.evaluate(() => Module.page.timings.titleAt);
  if (withWorker) await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForLoadState('networkidle');
  await new Promise((resolve) => setTimeout(resolve, 500));
  return { bytes: sentBytes(server) - before, titleMs };
}

async function measure(root, withWorker) {
  const server = await startServer(root, 0);
  countBytes(server);
  const url = `http://127.0.0.1:${server.address().port}/?flags=111111111111111`;
  const cold = [];
  const warm = [];
  try {
    for (let round = 0; round < ROUNDS; ++round) {
      const context = await browser.newContext();
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', LINK);
      cold.push(await visit(page, server, url, withWorker));
      if (withWorker) {
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
        warm.push(await visit(page, server, url, withWorker));
      }
      await context.close();
    }
  } finally {
    server.close();
  }
  return { cold, warm };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const published = await measure(siteDir, true);
const uncompressed = await measure(raw, false);
await browser.close();
fs.rmSync(work, { recursive: true, force: true });

const row = (label, visits) => `${label.padEnd(44)}${(median(visits.map((v) => v.bytes)) / 1024).toFixed(0).padStart(8)} KB` +
  `${median(visits.map((v) => v.titleMs)).toFixed(0).padStart(8)} ms`;
console.log(`10 Mbit/s, 40 ms round trip; median of ${ROUNDS} visits        on the wire   title`);
console.log(row('first visit, raw files', uncompressed.cold));
console.log(row('first visit, as published (brotli)', published.cold));
console.log(row('next visit, from the service worker', published.warm));
const coldBytes = median(published.cold.map((v) => v.bytes));
const coldMs = median(published.cold.map((v) => v.titleMs));
const warmMs = median(published.warm.map((v) => v.titleMs));
console.log(`budget: at most ${BUDGET.bytes / 1024} KB (${(coldBytes / 1024).toFixed(0)}), ` +
  `title within ${BUDGET.coldMs} ms cold (${coldMs.toFixed(0)}), within ${BUDGET.workerMs} ms from the worker (${warmMs.toFixed(0)})`);
