// web/asyncify-list.mjs on a small module built here with binaryen's own
// tools (wasm-as, then wasm-dis as the build reads it): which functions may
// be on the stack at a wait, through direct calls, indirect calls of each
// type, and the exception wrappers invoke_ with a constant or a computed
// pointer; and what the reader refuses rather than guess.
//   node asyncify_list.mjs
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '..', '..', 'web', 'asyncify-list.mjs');
const { destructorCallers, mayWait, readModule, waitsOf } = await import(pathToFileURL(script).href);

let failed = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : '\n     ' + detail}`);
  if (!ok) failed += 1;
}
function throws(fn, pattern) {
  try {
    fn();
    return false;
  } catch (error) {
    return pattern.test(String(error.message));
  }
}

// Table slots: 1 waits itself, 2 and 3 never wait; 2 and 1 have one type, 3 another.
const MODULE = `(module
 (type $none (func))
 (type $one (func (param i32)))
 (type $two (func (param i32 i32)))
 (import "env" "wait" (func $wait))
 (import "env" "invoke_vi" (func $invoke_vi (param i32 i32)))
 (table 4 4 funcref)
 (elem (i32.const 1) $waits $calm_one $calm_two)
 (func $waits (param i32) (call $wait))
 (func $calm_one (param i32))
 (func $calm_two (param i32 i32))
 (func $calls_the_waiter (call $waits (i32.const 0)))
 (func $calls_the_calm (call $calm_one (i32.const 0)))
 (func $two_calls_away (call $calls_the_waiter))
 (func $indirect_of_the_waiters_type (param i32) (call_indirect (type $one) (i32.const 0) (local.get 0)))
 (func $indirect_of_another_type (param i32) (call_indirect (type $two) (i32.const 0) (i32.const 0) (local.get 0)))
 (func $invokes_the_waiter (call $invoke_vi (i32.const 1) (i32.const 0)))
 (func $invokes_the_calm (call $invoke_vi (i32.const 2) (i32.const 0)))
 (func $invokes_a_computed_pointer (param i32) (call $invoke_vi (local.get 0) (i32.const 0)))
 (func $calls_a_loop (call $loop_a))
 (func $loop_a (call $loop_b))
 (func $loop_b (call $loop_a))
)`;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-asyncify-list-'));
try {
  const wat = path.join(work, 'plain.wat');
  const wasm = path.join(work, 'plain.wasm');
  fs.writeFileSync(wat, MODULE);
  execFileSync('wasm-as', ['-g', wat, '-o', wasm]);
  const module = readModule(execFileSync('wasm-dis', [wasm], { encoding: 'utf8' }));
  const found = new Set(mayWait(module, ['wait']));
  const cases = [
    ['waits', true, 'calls the wait'],
    ['calls_the_waiter', true, 'calls a function that waits'],
    ['two_calls_away', true, 'calls one that calls one that waits'],
    ['indirect_of_the_waiters_type', true, 'calls through a pointer of the waiting function\'s type'],
    ['invokes_the_waiter', true, 'invokes the waiting function by its constant pointer'],
    ['invokes_a_computed_pointer', true, 'invokes a computed pointer of the waiting function\'s type'],
    ['calm_one', false, 'calls nothing'],
    ['calls_the_calm', false, 'calls a function that does not wait'],
    ['indirect_of_another_type', false, 'calls through a pointer of a type no waiting function has'],
    ['invokes_the_calm', false, 'invokes a calm function by its constant pointer, though a waiting one has its type'],
    ['calls_a_loop', false, 'calls functions that call each other and never wait'],
  ];
  for (const [name, waits, how] of cases) {
    check(`${name} (${how}) ${waits ? 'may' : 'does not'} wait`, found.has(name) === waits);
  }
  check('the wait itself is no function of the list', !found.has('wait'));

  // The whole program: the waits from the program's JS, the list as binaryen reads it.
  const js = path.join(work, 'plain.js');
  fs.writeFileSync(js, 'function __asyncjs__wait(){return Asyncify.handleAsync(async()=>{})}\n');
  const list = path.join(work, 'list');
  execFileSync(process.execPath, [script, js, list]);
  check('the list names the waiting functions apart by commas',
    fs.readFileSync(list, 'utf8').trim().split(',').sort().join(' ') ===
    [...found].sort().join(' '), fs.readFileSync(list, 'utf8'));
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}

// A caught exception's destructor, called from JS by __cxa_end_catch: any
// function of the table that takes one pointer.
{
  const text = ' (import "env" "wait" (func $wait))\n (import "env" "__cxa_end_catch" (func $__cxa_end_catch))\n' +
    ' (elem (i32.const 1) $waiting_destructor)\n' +
    ' (func $waiting_destructor (param $0 i32) (result i32)\n  (call $wait)\n  (local.get $0)\n )\n' +
    ' (func $ends_a_catch\n  (call $__cxa_end_catch)\n )\n';
  check('ending a catch may run a destructor that waits',
    mayWait(readModule(text), ['wait'], ['__cxa_end_catch']).includes('ends_a_catch'));
  check('no other import is taken for one that runs destructors', !mayWait(readModule(text), ['wait']).includes('ends_a_catch'));
  const runtime = 'function getWasmTableEntry(i){return wasmTable.get(i)} function invoke_vi(i,a){getWasmTableEntry(i)(a)}' +
    ' function exception_decRef(info){getWasmTableEntry(d)(p)} function ___cxa_end_catch(){exception_decRef(x)}';
  check('the JS that calls destructors is found', JSON.stringify(destructorCallers(runtime)) === '["__cxa_end_catch"]',
    JSON.stringify(destructorCallers(runtime)));
  check('JS calling into the table from elsewhere is refused',
    throws(() => destructorCallers(runtime + ' function _emscripten_call(f){getWasmTableEntry(f)()}'), /not followed/));
  check('a destructor called from other JS is refused',
    throws(() => destructorCallers(runtime + ' function ___cxa_other(){exception_decRef(x)}'), /not followed/));
}

// What the reader refuses: anything that would let a wait go unfollowed.
check('a wait that is not an import is refused',
  throws(() => mayWait(readModule(' (func $f\n  (call $g)\n )\n'), ['nowhere']), /no import nowhere/));
check('JS that suspends outside an EM_ASYNC_JS is refused',
  throws(() => waitsOf('function __asyncjs__a(){return Asyncify.handleAsync(f)} function b(){Asyncify.handleSleep(g)}'),
    /not followed/));
check('a program with no waits is refused', throws(() => waitsOf('function a(){}'), /no EM_ASYNC_JS/));
for (const instruction of ['return_call $g', 'call_ref $t', 'table.set $0', 'ref.func $g']) {
  check(`an unfollowed instruction (${instruction}) is refused`,
    throws(() => readModule(` (func $f\n  (${instruction})\n )\n`), /does not follow/));
}
// The page's table may grow (the evaluator's made runs are put into it, and
// call nothing that waits); a table of anything but functions is refused.
check('a table that may grow is read', !throws(() => readModule(' (table $0 4 funcref)\n (func $f\n )\n'), /./));
check('a table of other references is refused',
  throws(() => readModule(' (table $0 4 externref)\n (func $f\n )\n'), /does not know/));
check('a second table segment is refused',
  throws(() => readModule(' (elem (i32.const 1) $a)\n (elem (i32.const 5) $b)\n (func $a\n )\n'), /more than one table/));
check('an invoke_ of a slot outside the table is refused',
  throws(() => mayWait(readModule(' (import "env" "w" (func $w))\n (import "env" "invoke_v" (func $invoke_v (param i32)))\n' +
    ' (elem (i32.const 1) $f)\n (func $f\n  (call $invoke_v\n   (i32.const 9)\n  )\n )\n'), ['w']), /outside the table/));

if (failed) {
  console.log(`${failed} failed`);
  process.exit(1);
}
