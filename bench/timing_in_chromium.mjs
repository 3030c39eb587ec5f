// A timing program built for the web (emscripten, -sENVIRONMENT=web) run in
// headless chromium, as the page runs: on the page's own thread, its wasm
// compiled by the browser's engine. Nothing goes over the network: the
// browser's requests are answered from the build tree (the page that starts
// the program, its JS and its wasm, and nothing else). The page is
// cross-origin isolated, so that performance.now(), which the program's
// clock reads, counts in microseconds rather than the tenth of a
// millisecond chromium gives other pages.
//   const side = await startChromiumSide(NODE_MODULES);
//   const output = await side.run(PROGRAM_JS, [ARGUMENTS...]);  // what it printed
//   await side.close();
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const ORIGIN = 'http://localhost';
const RUN_TIMEOUT_MS = 30 * 60 * 1000;
const ISOLATED = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cache-Control': 'no-store',
};
const TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The page that starts the program with its arguments and keeps what it prints.
function startingPage(script, args) {
  return `<!doctype html><meta charset="utf-8"><title>timing</title>
<script>
var printed = [];
var Module = {
  arguments: ${JSON.stringify(args.map(String))},
  print: (text) => printed.push(text),
  printErr: (text) => printed.push('stderr: ' + text),
  postRun: [() => { window.programEnded = true; }],
  onAbort: (what) => { window.programFailed = String(what); },
};
window.onerror = (message) => { window.programFailed = String(message); };
</script>
<script src="${encodeURI(script)}"></script>`;
}

export async function startChromiumSide(modules) {
  const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
  const { chromiumLaunchOptions } = await import(
    pathToFileURL(path.join(here, '..', 'tests', 'web', 'chromium_launch.mjs')).href);
  const browser = await chromium.launch(chromiumLaunchOptions());
  return {
    version: browser.version(),
    async run(programJs, args) {
      const program = path.resolve(programJs);
      const dir = path.dirname(program);
      const script = path.basename(program);
      const wasm = script.replace(/\.js$/, '.wasm');
      const served = new Map([[`/${script}`, program], [`/${wasm}`, path.join(dir, wasm)]]);
      // A fresh context for every run, as a fresh process for node.
      const context = await browser.newContext();
      try {
        await context.route('**/*', async (route) => {
          const url = new URL(route.request().url());
          if (url.origin !== ORIGIN) return route.abort();
          if (url.pathname === '/') {
            return route.fulfill({ status: 200, headers: { ...ISOLATED, 'Content-Type': 'text/html; charset=utf-8' },
              body: startingPage(script, args) });
          }
          const file = served.get(url.pathname);
          if (!file) return route.fulfill({ status: 404, body: '' });
          return route.fulfill({ status: 200, headers: { ...ISOLATED, 'Content-Type': TYPES[path.extname(file)] },
            body: fs.readFileSync(file) });
        });
        const page = await context.newPage();
        await page.goto(`${ORIGIN}/`);
        await page.waitForFunction(() => window.programEnded || window.programFailed,
          null, { timeout: RUN_TIMEOUT_MS, polling: 200 });
        const { failed, isolated, printed } = await page.evaluate(() => ({
          failed: window.programFailed, isolated: window.crossOriginIsolated, printed: window.printed }));
        if (failed) throw new Error(`${script} in chromium: ${failed}\n${printed.join('\n')}`);
        if (!isolated) throw new Error(`${script} in chromium: the page is not cross-origin isolated`);
        return printed.join('\n') + '\n';
      } finally {
        await context.close();
      }
    },
    close: () => browser.close(),
  };
}

