// The evaluator's times natively and in node, measured side by side: the two
// builds of evaluator_timing run in turn, three rounds, and the table gives
// each formula's median ns per evaluation and the ratio node / native.
//   node bench/compare_timing.mjs NATIVE_BINARY NODE_JS [EVALUATIONS]
import { execFileSync } from 'node:child_process';

const [native, nodeBuild, count = '2000000'] = process.argv.slice(2);
const ROUNDS = 3;
const times = {};  // formula -> side -> measurement -> [ns]
const order = [];
for (let round = 0; round < ROUNDS; ++round) {
  for (const [side, command, args] of [['native', native, [count]], ['node', process.execPath, [nodeBuild, count]]]) {
    for (const line of execFileSync(command, args, { encoding: 'utf8' }).trim().split('\n')) {
      const [name, independent, dependent] = line.split(' ');
      if (!times[name]) { times[name] = {}; order.push(name); }
      times[name][side] ??= { independent: [], dependent: [] };
      times[name][side].independent.push(Number(independent));
      times[name][side].dependent.push(Number(dependent));
    }
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log('ns per evaluation, median of three rounds (each the median of five runs)');
console.log('formula           independent: native   node  node/native   dependent: native   node  node/native');
let worst = 0;
for (const name of order) {
  const cells = [];
  for (const measurement of ['independent', 'dependent']) {
    const a = median(times[name].native[measurement]);
    const b = median(times[name].node[measurement]);
    worst = Math.max(worst, b / a);
    cells.push(`${a.toFixed(1).padStart(19)} ${b.toFixed(1).padStart(6)} ${(b / a).toFixed(2).padStart(12)}`);
  }
  console.log(name.padEnd(16) + cells.join(' '));
}
console.log(`node at most ${worst.toFixed(2)} x native; target: within 2 x`);
