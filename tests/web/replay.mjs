// The browser build's core against the desktop build's: every end-to-end
// run of the test suite (a NAME.args file in the tests' output folder, with
// the keystroke file it plays) is played by the native program and by
// workbench-node.js, each in a fresh folder of its own, and their text and
// grid dumps, screen pictures and exit statuses must be the same, and a
// lesson export's GIF (the same giflib source in both) the same byte for byte.
//
//   node replay.mjs NATIVE_BINARY WORKBENCH_NODE_JS TEST_OUTPUT_DIR
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [native, nodeBuild, outputDir] = process.argv.slice(2);
if (!native || !nodeBuild || !outputDir) {
  console.error('usage: node replay.mjs NATIVE_BINARY WORKBENCH_NODE_JS TEST_OUTPUT_DIR');
  process.exit(2);
}

const RUN_TIMEOUT_MS = 120000;

// The colour numbers of an 8-bit palette PNG (as the workbench writes it).
function pngColours(bytes) {
  let width = 0;
  let height = 0;
  const idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(width * height);
  let previous = Buffer.alloc(width);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const line = Buffer.from(raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1)));
    for (let x = 0; x < width; ++x) {
      const a = x > 0 ? line[x - 1] : 0;
      const b = previous[x];
      const c = x > 0 ? previous[x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + predicted) & 255;
    }
    line.copy(out, y * width);
    previous = line;
  }
  return out;
}

function pixelsApart(a, b) {
  const left = pngColours(a);
  const right = pngColours(b);
  if (left.length !== right.length) return Infinity;
  let apart = 0;
  for (let i = 0; i < left.length; ++i) apart += left[i] !== right[i];
  return apart;
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-replay-'));

function run(command, args, cwd) {
  return new Promise((resolve) => {
    execFile(command, args, { cwd, timeout: RUN_TIMEOUT_MS, maxBuffer: 1 << 24 },
      (error, stdout, stderr) => {
        const status = error ? (typeof error.code === 'number' ? error.code : -1) : 0;
        resolve({ status, stderr: String(stderr) });
      });
  });
}

function readOrNull(file) {
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// The first line where two dumps differ, for the report.
function firstDifference(a, b) {
  const left = (a || '').toString().split('\n');
  const right = (b || '').toString().split('\n');
  for (let i = 0; i < Math.max(left.length, right.length); ++i) {
    if (left[i] !== right[i]) return `line ${i + 1}: ${JSON.stringify(left[i])} vs ${JSON.stringify(right[i])}`;
  }
  return 'same lines';
}

function argumentsOf(name) {
  return fs.readFileSync(path.join(outputDir, name + '.args'), 'utf8')
    .split('\n').filter((line, i, all) => line !== '' || i < all.length - 1);
}

async function replay(name) {
  const args = argumentsOf(name);
  const exportOption = args.find((a) => a.startsWith('--export-animation='));
  const exported = exportOption && exportOption.slice('--export-animation='.length);
  const sides = {};
  for (const [side, command, prefix] of [['native', native, []], ['node', process.execPath, [nodeBuild]]]) {
    const folder = path.join(work, name, side);
    fs.mkdirSync(folder, { recursive: true });
    // The keystroke file it plays, as the test left it.
    const played = args.find((a) => a.startsWith('*'));
    if (played && fs.existsSync(path.join(outputDir, played.slice(1)))) {
      const target = path.join(folder, played.slice(1));
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.copyFileSync(path.join(outputDir, played.slice(1)), target);
    }
    const result = await run(command, [...prefix, '--headless', '--dump-text=dump.text',
      '--dump-grid=dump.grid', '--dump-screen=dump.png', ...args], folder);
    sides[side] = {
      status: result.status,
      stderr: result.stderr,
      text: readOrNull(path.join(folder, 'dump.text')),
      grid: readOrNull(path.join(folder, 'dump.grid')),
      png: readOrNull(path.join(folder, 'dump.png')),
      gif: exported ? readOrNull(path.resolve(folder, exported)) : null,
    };
  }
  const { native: a, node: b } = sides;
  const problems = [];
  if (a.status !== b.status) problems.push(`exit status ${a.status} vs ${b.status}: ${b.stderr.trim().slice(0, 300)}`);
  for (const dump of ['text', 'grid']) {
    if ((a[dump] === null) !== (b[dump] === null)) problems.push(`${dump} dump written by one side only`);
    else if (a[dump] && !a[dump].equals(b[dump])) problems.push(`${dump} dump differs, ${firstDifference(a[dump], b[dump])}`);
  }
  if ((a.png === null) !== (b.png === null)) problems.push('screen picture written by one side only');
  else if (a.png && !a.png.equals(b.png)) {
    // Both builds compute with the same elementary functions: every pixel is the same.
    const apart = pixelsApart(a.png, b.png);
    if (apart !== 0) problems.push(`screen picture differs in ${apart} pixels`);
  }
  if (exported) {
    if ((a.gif === null) !== (b.gif === null)) problems.push('lesson GIF written by one side only');
    else if (a.gif && !a.gif.equals(b.gif)) problems.push(`lesson GIF differs (${a.gif.length} vs ${b.gif.length} bytes)`);
  }
  if (a.text === null && a.status === 0) problems.push('the native run left no dumps');
  return problems;
}

const names = fs.readdirSync(outputDir).filter((f) => f.endsWith('.args')).map((f) => f.slice(0, -5)).sort();
if (names.length === 0) {
  console.error(`no .args files in ${outputDir}: run the end-to-end tests first`);
  process.exit(2);
}
let passed = 0;
let failed = 0;
const queue = [...names];
const workers = Math.max(1, Math.min(8, Math.floor(os.cpus().length / 2)));
await Promise.all(Array.from({ length: workers }, async () => {
  for (let name = queue.shift(); name !== undefined; name = queue.shift()) {
    const problems = await replay(name);
    if (problems.length === 0) {
      ++passed;
    } else {
      ++failed;
      console.log(`differs: ${name}\n  ${problems.join('\n  ')}`);
    }
  }
}));
fs.rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
