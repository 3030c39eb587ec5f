// The evaluator's times natively and in node, measured side by side: the
// builds of evaluator_timing run in turn, three rounds, and the table gives
// each formula's median ns per evaluation and the ratio to native. The
// first node build is the one the target is for (the page's); the others
// are shown beside it.
//   node bench/compare_timing.mjs NATIVE_BINARY [--count N] [--target X] LABEL=NODE_JS...
import { execFileSync } from 'node:child_process';

const args = process.argv.slice(2);
const native = args.shift();
let count = '2000000';
let target = 1.5;
const builds = [];
while (args.length) {
  const arg = args.shift();
  if (arg === '--count') count = args.shift();
  else if (arg === '--target') target = Number(args.shift());
  else {
    const at = arg.indexOf('=');
    builds.push({ label: arg.slice(0, at), script: arg.slice(at + 1) });
  }
}
if (!native || builds.length === 0) {
  console.error('usage: node bench/compare_timing.mjs NATIVE_BINARY [--count N] [--target X] LABEL=NODE_JS...');
  process.exit(2);
}
const ROUNDS = 3;
const sides = [{ label: 'native', command: native, args: [count] },
  ...builds.map((b) => ({ label: b.label, command: process.execPath, args: [b.script, count] }))];
const times = {};  // formula -> side -> measurement -> [ns]
const order = [];
for (let round = 0; round < ROUNDS; ++round) {
  for (const side of sides) {
    for (const line of execFileSync(side.command, side.args, { encoding: 'utf8' }).trim().split('\n')) {
      const [name, independent, dependent] = line.split(' ');
      if (!times[name]) { times[name] = {}; order.push(name); }
      times[name][side.label] ??= { independent: [], dependent: [] };
      times[name][side.label].independent.push(Number(independent));
      times[name][side.label].dependent.push(Number(dependent));
    }
  }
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
