// web/branch-hints.mjs on a small module built here with binaryen's wasm-as:
// which branches it marks as leading only to a call of the cold function,
// which it leaves alone, where the section goes, and that the hinted module
// still compiles and computes what it did.
//   node branch_hints.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { makeChecks } from './checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '..', '..', 'web', 'branch-hints.mjs');
const { HINT_SECTION, functionIndices, sections, withBranchHints } = await import(pathToFileURL(script).href);
const checks = makeChecks();
const { check } = checks;

// $cold is function 0 (no imports); each case is a function of its own, in order.
const CASES = [
  { name: 'a br_if that skips the good way goes to the call', hints: [['br_if', 0]], body: `
    (block $cold_way (br_if $cold_way (local.get 0)) (return (f64.const 1)))
    (call $cold (f64.const 2))` },
  { name: 'br_ifs from inner blocks to the same end', hints: [['br_if', 0], ['br_if', 0]], body: `
    (block $cold_way
      (br_if $cold_way (local.get 0))
      (block $inner (br_if $cold_way (i32.eqz (local.get 0))) (br_if $inner (local.get 0)))
      (return (f64.const 1)))
    (call $cold (f64.const 2))` },
  { name: 'the then arm', hints: [['if', 0]], body: `
    (if (local.get 0) (then (return (call $cold (f64.const 2)))))
    (f64.const 1)` },
  { name: 'the else arm', hints: [['if', 1]], body: `
    (if (result f64) (local.get 0) (then (f64.const 1)) (else (call $cold (f64.const 2))))` },
  { name: 'a plain br carries its way along', hints: [['br_if', 0]], body: `
    (block $cold_way
      (block $first (br_if $first (local.get 0)) (return (f64.const 1)))
      (br $cold_way))
    (call $cold (f64.const 2))` },
  { name: 'not where the good way falls through to the call too', hints: [], body: `
    (block $join (br_if $join (local.get 0)) (drop (f64.const 1)))
    (call $cold (f64.const 2))` },
  { name: 'not at the head of a loop', hints: [], body: `
    (loop $again (drop (call $cold (f64.const 2))) (br_if $again (i32.const 0)))
    (f64.const 1)` },
  { name: 'not at the start of the function', hints: [], body: `(call $cold (f64.const 2))` },
  { name: 'not an if both of whose arms call', hints: [], body: `
    (if (result f64) (local.get 0) (then (call $cold (f64.const 2))) (else (call $cold (f64.const 3))))` },
  { name: 'not through a br_table', hints: [], body: `
    (block $cold_way (block $other (br_table $cold_way $other (local.get 0))) (return (f64.const 1)))
    (call $cold (f64.const 2))` },
  { name: 'not the way to another function', hints: [], body: `
    (block $warm_way (br_if $warm_way (local.get 0)) (return (f64.const 1)))
    (call $warm (f64.const 2))` },
  { name: 'immediates of every width read past', hints: [['br_if', 0]], body: `
    (drop (i64.const -123456789012345)) (drop (f32.const 1.5)) (drop (f64.const 2.5))
    (drop (i32.load offset=70000 (i32.const 8))) (memory.fill (i32.const 0) (i32.const 0) (i32.const 0))
    (block $cold_way (br_if $cold_way (local.get 0)) (return (f64.const 1)))
    (call $cold (f64.const 2))` },
];

const wat = `(module
 (memory 2)
 (func $cold (param f64) (result f64) (f64.add (local.get 0) (f64.const 10)))
 (func $warm (param f64) (result f64) (local.get 0))
${CASES.map((c, k) => ` (func $case${k} (export "case${k}") (param i32) (result f64) ${c.body})`).join('\n')}
)`;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-branch-hints-'));
fs.writeFileSync(path.join(work, 'cases.wat'), wat);
execFileSync('wasm-as', ['--enable-bulk-memory', path.join(work, 'cases.wat'), '-o', path.join(work, 'cases.wasm')]);
const plain = new Uint8Array(fs.readFileSync(path.join(work, 'cases.wasm')));
const { bytes, marked } = withBranchHints(plain, new Set([0]));

// The hints read back: per function index, [instruction, likely] in order.
function readHints(module) {
  const section = sections(module).find((s) => s.name === HINT_SECTION);
  if (!section) return null;
  let at = section.start;
  const u32 = () => { let v = 0, shift = 0, b; do { b = module[at++]; v += (b & 0x7f) * 2 ** shift; shift += 7; } while (b & 0x80); return v; };
  const nameLength = u32();
  at += nameLength;  // past the name
  const bodies = bodyStarts(module);
  const found = new Map();
  for (let functions = u32(); functions > 0; --functions) {
    const index = u32();
    const list = [];
    for (let hints = u32(); hints > 0; --hints) {
      const offset = u32();
      const size = u32();
      const op = module[bodies[index] + offset];
      list.push([op === 0x0d ? 'br_if' : op === 0x04 ? 'if' : `0x${op.toString(16)}`, size === 1 ? module[at] : null]);
      at += size;
    }
    found.set(index, list);
  }
  return found;
}
function bodyStarts(module) {
  const code = sections(module).find((s) => s.id === 10);
  let at = code.start;
  const u32 = () => { let v = 0, shift = 0, b; do { b = module[at++]; v += (b & 0x7f) * 2 ** shift; shift += 7; } while (b & 0x80); return v; };
  const starts = [];
  for (let n = u32(); n > 0; --n) {
    const size = u32();
    starts.push(at);
    at += size;
  }
  return starts;
}

const hints = readHints(bytes);
check('the module gets a hint section', hints !== null);
CASES.forEach((c, k) => {
  const got = hints?.get(k + 2) ?? [];
  check(c.name, JSON.stringify(got) === JSON.stringify(c.hints), `hints ${JSON.stringify(got)}, expected ${JSON.stringify(c.hints)}`);
});
check('the calls marked are counted', marked === CASES.filter((c) => c.hints.length).length, `marked ${marked}`);
const order = sections(bytes).map((s) => s.name ?? s.id);
check('the hints come before the code', order.indexOf(HINT_SECTION) === order.indexOf(10) - 1, JSON.stringify(order));
check('the hinted module validates', WebAssembly.validate(bytes));
const before = new WebAssembly.Instance(new WebAssembly.Module(plain)).exports;
const after = new WebAssembly.Instance(new WebAssembly.Module(bytes)).exports;
const same = CASES.every((c, k) => [0, 1].every((a) => Object.is(before[`case${k}`](a), after[`case${k}`](a))));
check('the hinted module computes what the plain one does', same);
let refused = false;
try { withBranchHints(bytes, new Set([0])); } catch (error) { refused = /already has branch hints/.test(error.message); }
check('a module with hints already is refused', refused);

// The cold functions named by the symbol map's prefix.
const map = '0:cold_one\n1:warm\n2:cold_two\n3:xcold_one\n';
check('the symbol map gives every function of the prefix',
  JSON.stringify([...functionIndices(map, 'cold_')]) === JSON.stringify([0, 2]));
let missing = false;
try { functionIndices(map, 'none'); } catch (error) { missing = /names no function/.test(error.message); }
check('a prefix the map does not know is refused', missing);

// The command line fails where it can mark nothing.
const unmarked = path.join(work, 'unmarked.wasm');
fs.writeFileSync(unmarked, plain);
fs.writeFileSync(path.join(work, 'map'), '2:uncalled\n');
let failedRun = false;
try {
  execFileSync(process.execPath, [script, unmarked, path.join(work, 'map'), 'uncalled'], { stdio: 'pipe' });
} catch (error) {
  failedRun = /no call of uncalled/.test(String(error.stderr));
}
check('the link step fails where no call is marked', failedRun);
fs.rmSync(work, { recursive: true, force: true });
checks.finish();
