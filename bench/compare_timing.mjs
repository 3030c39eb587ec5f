// The evaluator's times natively, in node and in chromium, measured side by
// side: the builds of evaluator_timing run in turn, three rounds, and the
// table gives each formula's median ns per evaluation and the ratio to
// native. Every side must print native's checksums (the sums of the values
// it computed); a side that does not computes something else, and the run
// fails. The first build is the one the target is for (the page's); the
// others are shown beside it. A build named chromium:PROGRAM_JS is a web
// build run in headless chromium (bench/timing_in_chromium.mjs, with
// playwright-core from NODE_MODULES); any other is run by node.
//   node bench/compare_timing.mjs NATIVE_BINARY [--count N] [--target X]
//        [--browser-modules NODE_MODULES] LABEL=[chromium:]PROGRAM_JS...
import { execFileSync } from 'node:child_process';

import { startChromiumSide } from './timing_in_chromium.mjs';

const args = process.argv.slice(2);
const native = args.shift();
let count = '2000000';
let target = 1.5;
let modules = null;
const builds = [];
while (args.length) {
  const arg = args.shift();
  if (arg === '--count') count = args.shift();
  else if (arg === '--target') target = Number(args.shift());
  else if (arg === '--browser-modules') modules = args.shift();
  else {
    const at = arg.indexOf('=');
    const program = arg.slice(at + 1);
    const inChromium = program.startsWith('chromium:');
    builds.push({ label: arg.slice(0, at), script: inChromium ? program.slice('chromium:'.length) : program, inChromium });
  }
}
if (!native || builds.length === 0 || (builds.some((b) => b.inChromium) && !modules)) {
  console.error('usage: node bench/compare_timing.mjs NATIVE_BINARY [--count N] [--target X] ' +
    '[--browser-modules NODE_MODULES] LABEL=[chromium:]PROGRAM_JS...');
  process.exit(2);
}
const chromium = builds.some((b) => b.inChromium) ? await startChromiumSide(modules) : null;
if (chromium) console.log(`chromium ${chromium.version}, node ${process.versions.node} (V8 ${process.versions.v8})`);
const ROUNDS = 3;
const sides = [{ label: 'native', run: () => execFileSync(native, [count], { encoding: 'utf8' }) },
  ...builds.map((b) => ({ label: b.label,
    run: b.inChromium ? () => chromium.run(b.script, [count])
      : () => execFileSync(process.execPath, [b.script, count], { encoding: 'utf8' }) }))];
const times = {};  // formula -> side -> measurement -> [ns]
const checksums = {};  // formula -> side -> [checksum of each round]
const order = [];
try {
  for (let round = 0; round < ROUNDS; ++round) {
    for (const side of sides) {
      for (const line of (await side.run()).trim().split('\n')) {
        const [name, independent, dependent, checksum] = line.split(' ');
        if (!times[name]) { times[name] = {}; checksums[name] = {}; order.push(name); }
        times[name][side.label] ??= { independent: [], dependent: [] };
        times[name][side.label].independent.push(Number(independent));
        times[name][side.label].dependent.push(Number(dependent));
        (checksums[name][side.label] ??= []).push(checksum);
      }
    }
  }
} finally {
  await chromium?.close();
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`ns per evaluation, median of ${ROUNDS} rounds (each the median of five runs); ratio to native in brackets`);
const header = ['formula'.padEnd(16)];
for (const measurement of ['independent', 'dependent']) {
  for (const side of sides) header.push(`${measurement.slice(0, 5)} ${side.label}`.padStart(24));
}
console.log(header.join(''));
const worst = {};
for (const name of order) {
  const cells = [name.padEnd(16)];
  for (const measurement of ['independent', 'dependent']) {
    const base = median(times[name].native[measurement]);
    for (const side of sides) {
      const value = median(times[name][side.label][measurement]);
      const ratio = value / base;
      worst[side.label] = Math.max(worst[side.label] || 0, ratio);
      cells.push((side.label === 'native' ? value.toFixed(1) : `${value.toFixed(1)} (${ratio.toFixed(2)}x)`).padStart(24));
    }
  }
  console.log(cells.join(''));
}
for (const build of builds) console.log(`${build.label}: at most ${worst[build.label].toFixed(2)} x native`);
console.log(`target for ${builds[0].label}: within ${target} x native`);
const wrong = [];
for (const name of order) {
  const expected = checksums[name].native;
  for (const side of sides) {
    const got = checksums[name][side.label];
    if (got?.join(' ') !== expected.join(' ')) wrong.push(`${name} ${side.label}: ${got?.join(' ')} (native ${expected.join(' ')})`);
  }
}
if (wrong.length) {
  console.log(`checksums differ from native's:\n  ${wrong.join('\n  ')}`);
  process.exit(1);
}
console.log("checksums: every side computed native's values");
