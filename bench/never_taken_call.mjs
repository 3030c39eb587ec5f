// What a call that is never made costs a wasm loop, in node and in chromium:
// a module written here byte by byte, whose loop sums f(x[k & 255]) for
// f(x) = x * x + c that stores its value to a cell and clears a status
// byte, as the evaluator's step worked out at the call does. f is built
//   - with nothing else;
//   - with a call, in the branch taken where the value is not finite (it
//     never is not), of a function directly or through the table;
//   - with that call, and a branch hint (the "metadata.code.branch_hint"
//     section) that the good way is the likely one;
// and the table gives ns per evaluation (median of five runs of 2e7).
//   node bench/never_taken_call.mjs [NODE_MODULES]
// With NODE_MODULES (playwright-core) the same runs in headless chromium too.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const leb = (n) => { const out = []; do { let b = n & 0x7f; n >>>= 7; if (n) b |= 0x80; out.push(b); } while (n); return out; };
const text = (s) => [...leb(s.length), ...Buffer.from(s)];
const section = (id, bytes) => [id, ...leb(bytes.length), ...bytes];
const vector = (items) => [...leb(items.length), ...items.flat()];
const F64 = 0x7c, I32 = 0x7f;
const C_AT = 2048, CELL_AT = 2056, STATUS_AT = 2064;

// Functions: 0 the way that is never taken, 1 f, 2 the loop.
export function moduleBytes(slow, hinted) {
  const types = vector([[0x60, 1, F64, 1, F64], [0x60, 1, I32, 1, F64]]);
  const slowBody = [0x00, 0x20, 0, 0x20, 0, 0xa2, 0x41, 0, 0x2b, 3, ...leb(C_AT), 0xa0, 0x0b];
  // v = x * x + c (local 1); the test v - v == v - v, true for a finite v.
  const value = [0x20, 0, 0x20, 0, 0xa2, 0x41, 0, 0x2b, 3, ...leb(C_AT), 0xa0, 0x21, 1,
    0x20, 1, 0x20, 1, 0xa1, 0x22, 2, 0x20, 2, 0x61];
  const good = [0x41, 0, 0x20, 1, 0x39, 3, ...leb(CELL_AT), 0x41, 0, 0x41, 0, 0x3a, 0, ...leb(STATUS_AT), 0x20, 1];
  const locals = vector([[2, F64]]);
  let code;
  let ifAt = null;
  if (slow === 'none') {
    code = [...value, 0x1a, ...good, 0x0b];
  } else {
    const call = slow === 'direct' ? [0x20, 0, 0x10, 0] : [0x20, 0, 0x41, 0, 0x11, 0, 0];
    ifAt = locals.length + value.length;
    code = [...value, 0x04, 0x40, ...good, 0x0f, 0x0b, ...call, 0x0b];
  }
  const fBody = [...locals, ...code];
  const xk = [0x20, 1, 0x41, 0xff, 0x01, 0x71, 0x41, 3, 0x74, 0x2b, 3, 0];
  const loopBody = [...vector([[1, I32], [1, F64]]), 0x03, 0x40, 0x20, 2, ...xk, 0x10, 1, 0xa0, 0x21, 2,
    0x20, 1, 0x41, 1, 0x6a, 0x22, 1, 0x20, 0, 0x47, 0x0d, 0, 0x0b, 0x20, 2, 0x0b];
  const bytes = [0x00, 0x61, 0x73, 0x6d, 1, 0, 0, 0, ...section(1, types), ...section(3, vector([[0], [0], [1]])),
    ...section(4, vector([[0x70, 0x00, 1]])), ...section(5, vector([[0x00, 1]])),
    ...section(7, vector([[...text('loop'), 0x00, 2], [...text('memory'), 0x02, 0]])),
    ...section(9, vector([[0x00, 0x41, 0, 0x0b, ...vector([[0]])]]))];
  if (hinted && ifAt !== null) {
    // Function 1, one hint: the if at ifAt is likely taken.
    bytes.push(...section(0, [...text('metadata.code.branch_hint'), 1, 1, 1, ...leb(ifAt), 1, 1]));
  }
  bytes.push(...section(10, vector([[...leb(slowBody.length), ...slowBody], [...leb(fBody.length), ...fBody],
    [...leb(loopBody.length), ...loopBody]])));
  return new Uint8Array(bytes);
}

const FORMS = [['none', false], ['direct', false], ['direct', true], ['indirect', false], ['indirect', true]];
const NAMES = { none: 'nothing else', direct: 'a direct call', indirect: 'an indirect call' };

// ns per evaluation of each form, in whatever engine runs this.
export function measure(build, now) {
  const COUNT = 20000000;
  return FORMS.map(([slow, hinted]) => {
    const instance = new WebAssembly.Instance(new WebAssembly.Module(build(slow, hinted)), {});
    const memory = new Float64Array(instance.exports.memory.buffer);
    for (let k = 0; k < 256; ++k) memory[k] = 0.5 + 2 * k / 256;
    memory[C_AT / 8] = 1;
    for (let warm = 0; warm < 3; ++warm) instance.exports.loop(COUNT / 10);
    const times = [];
    for (let run = 0; run < 5; ++run) {
      const start = now();
      instance.exports.loop(COUNT);
      times.push((now() - start) * 1e6 / COUNT);
    }
    return times.sort((a, b) => a - b)[2];
  });
}

async function inChromium(modules) {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const { chromium } = await import(pathToFileURL(path.join(modules, 'playwright-core', 'index.mjs')).href);
  const { chromiumLaunchOptions } = await import(pathToFileURL(path.join(here, '..', 'tests', 'web', 'chromium_launch.mjs')).href);
  const browser = await chromium.launch(chromiumLaunchOptions());
  try {
    const context = await browser.newContext();
    const isolated = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
    // This file's functions, with nothing of node's, as the page's script.
    const script = `const leb = ${leb}, text = ${text}, section = ${section}, vector = ${vector};
const F64 = ${F64}, I32 = ${I32};
const C_AT = ${C_AT}, CELL_AT = ${CELL_AT}, STATUS_AT = ${STATUS_AT};
const Buffer = { from: (s) => [...s].map((c) => c.charCodeAt(0)) };
const FORMS = ${JSON.stringify(FORMS)};
${moduleBytes.toString()}\n${measure.toString()}
window.result = measure(moduleBytes, () => performance.now());`;
    await context.route('**/*', (route) => route.fulfill({ headers: { ...isolated, 'Content-Type': 'text/html' },
      body: `<!doctype html><script>${script}</script>` }));
    const page = await context.newPage();
    let failure = null;
    page.on('pageerror', (error) => { failure = error; });
    await page.goto('http://localhost/');
    if (failure) throw failure;
    await page.waitForFunction(() => window.result, null, { timeout: 120000 });
    return { version: browser.version(), times: await page.evaluate(() => window.result) };
  } finally {
    await browser.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const modules = process.argv[2];
  const sides = [{ label: `node ${process.versions.node}`, times: measure(moduleBytes, () => performance.now()) }];
  if (modules) {
    const chromium = await inChromium(path.resolve(modules));
    sides.push({ label: `chromium ${chromium.version}`, times: chromium.times });
  }
  console.log(`ns per evaluation of x * x + c, median of five runs of 2e7\n${'f holds'.padEnd(36)}${sides.map((s) => s.label.padStart(26)).join('')}`);
  FORMS.forEach(([slow, hinted], k) => {
    const form = `${NAMES[slow]}${slow === 'none' ? '' : hinted ? ', hinted' : ', not hinted'}`;
    console.log(`${form.padEnd(36)}${sides.map((s) => s.times[k].toFixed(2).padStart(26)).join('')}`);
  });
}
