// The functions that may be on the stack while the page waits, for
// ASYNCIFY_ONLY: ASYNCIFY then instruments these and no others.
//   node web/asyncify-list.mjs PLAIN.js LIST.txt
//
// PLAIN.js (with PLAIN.wasm beside it) is the page linked as it is but
// without ASYNCIFY and with its functions' names (--profiling-funcs): the
// module ASYNCIFY would see. The waits are the imports that suspend the
// program, the EM_ASYNC_JS functions, which the program's JS names
// __asyncjs__NAME; any other suspending JS stops the build. A function
// may be on the stack at a wait when it calls a wait, or calls a function
// that may be. What a call may reach:
//   - call F: F;
//   - call_indirect of type T: every function of type T in the table, as a
//     wasm indirect call traps on any other type;
//   - invoke_SIG(POINTER, ...), the exception wrappers, which call back into
//     the table from JS: the function POINTER names when it is a constant
//     (as it is for every call inside a try or a cleanup), and otherwise
//     every function of the type SIG gives;
//   - __cxa_end_catch, whose JS calls the caught exception's destructor:
//     every function of the table that takes one pointer.
// ASYNCIFY's own analysis takes every indirect call and every invoke_ for a
// possible wait, which instruments most of the program; this list is what
// the program's types allow, several times shorter.
//
// The module is read as wasm-dis (Debian's binaryen, as emscripten uses)
// prints it. Anything this reader does not expect stops the build rather
// than leave a function out: a function wrongly left out breaks the page
// only when it waits.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';

const SIGNATURE_LETTERS = { i: 'i32', j: 'i64', f: 'f32', d: 'f64' };

// "(param $0 i32) (param $1 f64) (result i32)" -> "i32,f64->i32"
function signature(text) {
  const params = [];
  for (const match of text.matchAll(/\(param (?:\$\S+ )?([a-z0-9 ]+)\)/g)) params.push(...match[1].trim().split(/\s+/));
  const result = text.match(/\(result ([a-z0-9 ]+)\)/);
  return params.join(',') + '->' + (result ? result[1].trim().split(/\s+/).join(',') : '');
}

// invoke_vid -> "i32,f64->" (the called function's type: SIG without the pointer).
function invokedSignature(name) {
  const match = name.match(/^(?:legalimport\$)?invoke_([vijfd])([ijfd]*)$/);
  if (!match) return null;
  const params = [...match[2]].map((letter) => SIGNATURE_LETTERS[letter]).join(',');
  return params + '->' + (match[1] === 'v' ? '' : SIGNATURE_LETTERS[match[1]]);
}

// The imports that suspend the program, from its JS: each EM_ASYNC_JS
// function, and nothing else that suspends.
export function waitsOf(script) {
  const waits = [...script.matchAll(/function __asyncjs__(\w+)\(/g)].map((match) => match[1]);
  const suspending = [...script.matchAll(/Asyncify\.handle(?:Async|Sleep)\b/g)].length;
  if (waits.length === 0) throw new Error('asyncify-list: the program has no EM_ASYNC_JS waits');
  if (suspending !== waits.length) {
    throw new Error(`asyncify-list: ${suspending} suspending JS functions, of which ${waits.length} EM_ASYNC_JS: the others are not followed`);
  }
  return waits;
}

// Where the program's JS calls back into the table, beside invoke_: the
// runtime's callbacks at start and exit (never below a wait), and the
// destructor of a caught exception, which __cxa_end_catch calls as
// destructor(object). Anything else stops the build. The imports that call a
// destructor, by their names in the module.
const JS_INTO_THE_TABLE = new Set(['getWasmTableEntry', 'callRuntimeCallbacks', 'exception_decRef']);
const JS_DESTRUCTOR_CALLERS = new Set(['exception_decRef', '___cxa_end_catch', '___cxa_decrement_exception_refcount']);
export function destructorCallers(script) {
  const starts = [...script.matchAll(/function ([A-Za-z0-9_$]+)\(/g)].map((match) => [match.index, match[1]]);
  const owners = (call) => {
    const found = new Set();
    for (let at = script.indexOf(call); at >= 0; at = script.indexOf(call, at + call.length)) {
      let owner = null;
      for (const [start, name] of starts) if (start < at) owner = name;
      found.add(owner);
    }
    return found;
  };
  for (const owner of owners('getWasmTableEntry(')) {
    if (!JS_INTO_THE_TABLE.has(owner) && !/^invoke_\w+$/.test(owner || '')) {
      throw new Error(`asyncify-list: the program's JS calls into the table from ${owner}, which is not followed`);
    }
  }
  const callers = [...owners('exception_decRef(')].filter((owner) => owner !== 'exception_decRef');
  for (const owner of callers) {
    if (!JS_DESTRUCTOR_CALLERS.has(owner)) throw new Error(`asyncify-list: ${owner} calls a destructor from JS, which is not followed`);
  }
  return callers.map((owner) => owner.slice(1));  // ___cxa_end_catch is the module's __cxa_end_catch
}

export function readModule(text) {
  const types = new Map();      // type name -> signature
  const signatures = new Map(); // function name -> signature
  const imports = new Set();
  const functions = new Map();  // name -> { calls: Set, indirect: Set of signatures, invoked: [table index] }
  let table = null;             // [{ offset, names }]
  let current = null;
  let invokePending = null;     // an invoke_ whose first operand is on the next line
  for (const line of text.split('\n')) {
    let match;
    if (invokePending) {
      const constant = line.match(/^\s*\(i32\.const (\d+)\)$/);
      if (constant) current.invoked.push(Number(constant[1]));
      else current.calls.add(invokePending);  // a pointer computed at run time: any of its type
      invokePending = null;
    }
    if ((match = line.match(/^ \(type (\$\S+) \(func(.*)\)\)$/))) {
      types.set(match[1], signature(match[2]));
    } else if ((match = line.match(/^ \(import "[^"]*" "[^"]*" \(func (\$\S+)(.*)\)\)$/))) {
      imports.add(match[1].slice(1));
      signatures.set(match[1].slice(1), signature(match[2]));
    } else if ((match = line.match(/^ \(func (\$\S+)(.*)$/))) {
      current = { calls: new Set(), indirect: new Set(), invoked: [] };
      functions.set(match[1].slice(1), current);
      signatures.set(match[1].slice(1), signature(match[2]));
    } else if ((match = line.match(/^ \(elem (?:\$\S+ )?\(i32\.const (\d+)\) (.*)\)$/))) {
      if (table) throw new Error('asyncify-list: more than one table segment');
      table = { offset: Number(match[1]), names: match[2].split(' ').map((name) => name.replace(/^\$/, '')) };
    } else if (/^ \((elem|table)\b/.test(line) && !/^ \(table \$\S+ \d+(?: \d+)? funcref\)$/.test(line)) {
      throw new Error('asyncify-list: a table this reader does not know: ' + line.slice(0, 120));
    } else if (current && /^\s/.test(line)) {
      if (/\((return_call|call_ref|table\.set|table\.grow|table\.init|table\.copy|ref\.func)\b/.test(line)) {
        throw new Error('asyncify-list: an instruction this reader does not follow: ' + line.trim().slice(0, 120));
      }
      const invoke = line.match(/\(call \$((?:legalimport\$)?invoke_\w+)$/);
      if (invoke) {
        invokePending = invoke[1];
        continue;
      }
      // Names come escaped (\28 for "("), so a name ends at a blank or a parenthesis.
      for (const call of line.matchAll(/\(call \$([^\s()]+)/g)) current.calls.add(call[1]);
      for (const call of line.matchAll(/\(call_indirect (?:\$\S+ )?\(type (\$\S+)\)/g)) {
        if (!types.has(call[1])) throw new Error('asyncify-list: unknown type ' + call[1]);
        current.indirect.add(types.get(call[1]));
      }
    }
  }
  if (functions.size === 0) throw new Error('asyncify-list: no functions read');
  return { signatures, imports, functions, table: table || { offset: 0, names: [] } };
}

// The functions that may be on the stack at one of `waits`, sorted; the
// imports in `destructorImports` may call any function of the table that
// takes one pointer (a destructor, which returns its object or nothing).
export function mayWait(module, waits, destructorImports = []) {
  const { signatures, imports, functions, table } = module;
  for (const wait of waits) if (!imports.has(wait)) throw new Error('asyncify-list: no import ' + wait);
  const inTable = new Map();  // signature -> [function]
  for (const name of table.names) {
    const type = signatures.get(name);
    if (!inTable.has(type)) inTable.set(type, []);
    inTable.get(type).push(name);
  }
  const callers = new Map();
  const edge = (from, to) => {
    if (!callers.has(to)) callers.set(to, new Set());
    callers.get(to).add(from);
  };
  for (const [name, body] of functions) {
    for (const callee of body.calls) {
      edge(name, callee);
      const invoked = imports.has(callee) ? invokedSignature(callee) : null;
      if (invoked !== null) for (const target of inTable.get(invoked) || []) edge(name, target);
      if (imports.has(callee) && destructorImports.includes(callee)) {
        for (const target of [...(inTable.get('i32->i32') || []), ...(inTable.get('i32->') || [])]) edge(name, target);
      }
    }
    for (const index of body.invoked) {
      const target = table.names[index - table.offset];
      if (target === undefined) throw new Error(`asyncify-list: ${name} invokes table slot ${index}, outside the table`);
      edge(name, target);
    }
    for (const type of body.indirect) for (const target of inTable.get(type) || []) edge(name, target);
  }
  const found = new Set();
  const pending = [...waits];
  while (pending.length) {
    for (const caller of callers.get(pending.pop()) || []) {
      if (!found.has(caller)) {
        found.add(caller);
        pending.push(caller);
      }
    }
  }
  return [...found].sort();
}

// The names are the linker's (-Wl,--no-demangle): letters, digits, "_",
// "$", "." and "-" (binaryen's own, byn$mgfn-shared$...) only, which the
// list carries as they are. A demangled name would not do: binaryen takes a
// "*" in a name for a wildcard.
const LISTED_NAME = /^[A-Za-z0-9_$.-]+$/;

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].replace(/^.*[\\/]/, '/'))) {
  const [plain, list] = process.argv.slice(2);
  if (!plain || !list) {
    console.error('usage: node web/asyncify-list.mjs PLAIN.js LIST.txt');
    process.exit(2);
  }
  const script = fs.readFileSync(plain, 'utf8');
  const waits = waitsOf(script);
  const destructors = destructorCallers(script);
  const wasm = plain.replace(/\.js$/, '.wasm');
  const text = execFileSync(process.env.WASM_DIS || 'wasm-dis', [wasm], { encoding: 'utf8', maxBuffer: 1 << 30 });
  const module = readModule(text);
  const names = mayWait(module, waits, destructors);
  const unlisted = names.filter((name) => !LISTED_NAME.test(name));
  if (unlisted.length) throw new Error('asyncify-list: names not as the linker writes them (-Wl,--no-demangle): ' + unlisted.slice(0, 3).join(' '));
  // As binaryen reads a list from a file, the names apart by commas
  // (-sASYNCIFY_ONLY=['@LIST'] hands it the file's name).
  fs.writeFileSync(list, names.join(',') + '\n');
  console.log(`asyncify-list: ${names.length} of ${module.functions.size} functions may be on the stack at a wait`);
}
