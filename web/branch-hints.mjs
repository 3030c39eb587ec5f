// Branch hints for a linked WebAssembly program: every branch that leads
// only to a call of a given function is marked as unlikely, in the
// "metadata.code.branch_hint" custom section, which browsers' compilers read
// to keep the code on the way to that call out of the way of the rest. A
// hint changes nothing a program computes; a wrong one only costs time.
//   node web/branch-hints.mjs WASM SYMBOL_MAP PREFIX
// rewrites WASM with hints for every call of the functions whose linker
// names begin with PREFIX (looked up in the symbol map of the same link,
// emcc --emit-symbol-map) and says how many calls were marked; it fails
// where it can mark none.
//
// The code is read as the structured control flow it is. Going through a
// function, the way into the current place is kept as the branches that
// reach it: a br_if's taken edge, an if's then or else arm, or anything
// that cannot be hinted (the function's start, a loop's head, a br_table).
// At a call of one of them reached only through hintable edges, each of those is
// hinted towards the other way.
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';

export const HINT_SECTION = 'metadata.code.branch_hint';

class Reader {
  constructor(bytes, at = 0, end = bytes.length) { this.bytes = bytes; this.at = at; this.end = end; }
  byte() {
    if (this.at >= this.end) throw new Error(`wasm ends early at byte ${this.at}`);
    return this.bytes[this.at++];
  }
  u32() {
    let value = 0;
    for (let shift = 0; ; shift += 7) {
      const b = this.byte();
      value += (b & 0x7f) * 2 ** shift;
      if (!(b & 0x80)) return value;
      if (shift > 28) throw new Error(`bad LEB128 at byte ${this.at}`);
    }
  }
  signed() {  // any signed LEB128 (i32, i64, s33): skipped, its value unused
    for (let n = 0; n < 10; ++n) if (!(this.byte() & 0x80)) return;
    throw new Error(`bad LEB128 at byte ${this.at}`);
  }
  skip(n) {
    if (this.at + n > this.end) throw new Error(`wasm ends early at byte ${this.at}`);
    this.at += n;
  }
  name() {
    const length = this.u32();
    const text = Buffer.from(this.bytes.subarray(this.at, this.at + length)).toString('utf8');
    this.skip(length);
    return text;
  }
}

function leb(value) {
  const out = [];
  do {
    let b = value & 0x7f;
    value = Math.floor(value / 128);
    if (value) b |= 0x80;
    out.push(b);
  } while (value);
  return out;
}

// The module's sections: {id, start, end (of the content), name for custom ones}.
export function sections(bytes) {
  const reader = new Reader(bytes);
  const magic = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
  if (bytes.length < 8 || magic.some((b, k) => bytes[k] !== b)) throw new Error('not a WebAssembly module');
  reader.at = 8;
  const found = [];
  while (reader.at < bytes.length) {
    const headerStart = reader.at;
    const id = reader.byte();
    const size = reader.u32();
    const start = reader.at;
    const section = { id, headerStart, start, end: start + size };
    if (section.end > bytes.length) throw new Error('a section runs past the end of the module');
    if (id === 0) section.name = new Reader(bytes, start, section.end).name();
    found.push(section);
    reader.at = section.end;
  }
  return found;
}

function importedFunctions(bytes, section) {
  if (!section) return 0;
  const reader = new Reader(bytes, section.start, section.end);
  let functions = 0;
  for (let n = reader.u32(); n > 0; --n) {
    reader.name();
    reader.name();
    const kind = reader.byte();
    if (kind === 0x00) { reader.u32(); ++functions; }
    else if (kind === 0x01) { reader.byte(); limits(reader); }
    else if (kind === 0x02) limits(reader);
    else if (kind === 0x03) { reader.byte(); reader.byte(); }
    else if (kind === 0x04) { reader.byte(); reader.u32(); }
    else throw new Error(`unknown import kind ${kind}`);
  }
  return functions;
}
function limits(reader) {
  const flags = reader.byte();
  reader.u32();
  if (flags & 1) reader.u32();
}

// Immediates of the instructions a C++ compiler emits (the core set, sign
// extension, saturating conversions, bulk memory, reference types); any
// other opcode stops the reading rather than be guessed at.
function skipImmediates(reader, op) {
  if (op === 0x0c || op === 0x0d || op === 0x10 || (op >= 0x20 && op <= 0x26) || op === 0xd2) reader.u32();
  else if (op === 0x0e) { for (let n = reader.u32(); n >= 0; --n) reader.u32(); }
  else if (op === 0x11) { reader.u32(); reader.u32(); }
  else if (op === 0x1c) { for (let n = reader.u32(); n > 0; --n) reader.byte(); }
  else if (op >= 0x28 && op <= 0x3e) { reader.u32(); reader.u32(); }
  else if (op === 0x3f || op === 0x40) reader.byte();
  else if (op === 0x41 || op === 0x42) reader.signed();
  else if (op === 0x43) reader.skip(4);
  else if (op === 0x44) reader.skip(8);
  else if (op === 0xd0) reader.byte();
  else if (op === 0xfc) {
    const sub = reader.u32();
    if (sub <= 7) return;
    if (sub === 8) { reader.u32(); reader.byte(); }
    else if (sub === 9 || sub === 13 || (sub >= 15 && sub <= 17)) reader.u32();
    else if (sub === 10) { reader.byte(); reader.byte(); }
    else if (sub === 11) reader.byte();
    else if (sub === 12 || sub === 14) { reader.u32(); reader.u32(); }
    else throw new Error(`unknown instruction 0xfc ${sub}`);
  } else if (!(op === 0x00 || op === 0x01 || op === 0x0f || op === 0x1a || op === 0x1b || op === 0xd1 ||
               (op >= 0x45 && op <= 0xc4))) {
    throw new Error(`unknown instruction 0x${op.toString(16)}`);
  }
}

// The ways into a place: hintable edges ({offset, taken}: the instruction,
// and the hint that would mean this edge, 1 for a br_if's taken edge and an
// if's then arm, 0 for its else arm), and whether anything else leads there.
const NOWHERE = null;
const entered = (edges, other = false) => ({ edges, other });
function joined(...ways) {
  const real = ways.filter((way) => way !== NOWHERE);
  if (real.length === 0) return NOWHERE;
  return entered(real.flatMap((way) => way.edges), real.some((way) => way.other));
}

// The hints for one function body (from its locals to its end), as
// [{offset, likely}] with offsets from the body's start, and the number of
// calls of `callees` (a set of function indices) it marked.
export function hintsForBody(bytes, start, end, callees) {
  const reader = new Reader(bytes, start, end);
  for (let n = reader.u32(); n > 0; --n) { reader.u32(); reader.byte(); }
  const frames = [{ kind: 'function', branches: NOWHERE }];
  let way = entered([], true);
  const hints = new Map();  // offset -> likely (1 taken, 0 not), or 'both' where calls disagree
  const calls = [];  // the edges into each call marked
  while (frames.length) {
    const offset = reader.at - start;
    const op = reader.byte();
    if (op === 0x02 || op === 0x03 || op === 0x04) {
      reader.signed();  // the block type
      const frame = { kind: op === 0x02 ? 'block' : op === 0x03 ? 'loop' : 'if', offset, branches: NOWHERE };
      if (op === 0x03) way = way === NOWHERE ? NOWHERE : entered([], true);
      if (op === 0x04) {
        frame.before = way;
        way = way === NOWHERE ? NOWHERE : entered([{ offset, taken: 1 }]);
      }
      frames.push(frame);
    } else if (op === 0x05) {
      const frame = frames.at(-1);
      frame.thenEnd = way;
      frame.hasElse = true;
      way = frame.before === NOWHERE ? NOWHERE : entered([{ offset: frame.offset, taken: 0 }]);
    } else if (op === 0x0b) {
      const frame = frames.pop();
      if (frame.kind === 'if') {
        const skipped = frame.before === NOWHERE ? NOWHERE : entered([{ offset: frame.offset, taken: 0 }]);
        way = joined(way, frame.hasElse ? frame.thenEnd : skipped, frame.branches);
      } else if (frame.kind === 'block') {
        way = joined(way, frame.branches);
      }
      // A loop's end is reached by falling through only; the function's ends the body.
    } else if (op === 0x0c || op === 0x0d) {
      const depth = reader.u32();
      const target = frames[frames.length - 1 - depth];
      if (!target) throw new Error(`a branch out of the function at ${offset}`);
      if (target.kind === 'block' || target.kind === 'if') {
        const edge = op === 0x0c ? way : way === NOWHERE ? NOWHERE : entered([{ offset, taken: 1 }]);
        target.branches = joined(target.branches, edge);
      }
      if (op === 0x0c) way = NOWHERE;
    } else if (op === 0x0e) {
      const targets = reader.u32();
      for (let n = 0; n <= targets; ++n) {
        const target = frames[frames.length - 1 - reader.u32()];
        if (target && way !== NOWHERE && target.kind !== 'loop') target.branches = joined(target.branches, entered([], true));
      }
      way = NOWHERE;
    } else if (op === 0x0f || op === 0x00) {
      way = NOWHERE;
    } else if (op === 0x10) {
      const index = reader.u32();
      if (callees.has(index) && way !== NOWHERE && !way.other && way.edges.length) {
        calls.push(way.edges.map((edge) => edge.offset));
        for (const edge of way.edges) {
          // Towards the other way: a br_if that leads here is likely not taken,
          // an if whose arm this is likely goes to the other arm.
          const likely = 1 - edge.taken;
          const earlier = hints.get(edge.offset);
          hints.set(edge.offset, earlier === undefined || earlier === likely ? likely : 'both');
        }
      }
    } else {
      skipImmediates(reader, op);
    }
  }
  if (reader.at !== end) throw new Error('a function body does not end where its size says');
  // A call is marked where every edge into it keeps its hint: one hinted
  // both ways (an if whose two arms call) is left out.
  const marked = calls.filter((edges) => edges.every((offset) => hints.get(offset) !== 'both')).length;
  const list = [...hints].filter(([, likely]) => likely !== 'both').map(([offset, likely]) => ({ offset, likely }));
  return { hints: list.sort((a, b) => a.offset - b.offset), marked };
}

// The module with a hint section for every call of the functions `callees`
// (a set of indices into the function space), and the number of calls marked.
export function withBranchHints(bytes, callees) {
  const found = sections(bytes);
  if (found.some((section) => section.name === HINT_SECTION)) throw new Error('the module already has branch hints');
  const code = found.find((section) => section.id === 10);
  if (!code) throw new Error('the module has no code');
  const imported = importedFunctions(bytes, found.find((section) => section.id === 2));
  const reader = new Reader(bytes, code.start, code.end);
  const perFunction = [];
  let marked = 0;
  for (let n = reader.u32(), index = imported; n > 0; --n, ++index) {
    const size = reader.u32();
    const body = hintsForBody(bytes, reader.at, reader.at + size, callees);
    reader.skip(size);
    marked += body.marked;
    if (body.hints.length) perFunction.push({ index, hints: body.hints });
  }
  const content = [...leb(HINT_SECTION.length), ...Buffer.from(HINT_SECTION), ...leb(perFunction.length)];
  for (const { index, hints } of perFunction) {
    content.push(...leb(index), ...leb(hints.length));
    for (const { offset, likely } of hints) content.push(...leb(offset), 1, likely);
  }
  // The hints go before the code they are about.
  const section = [0x00, ...leb(content.length), ...content];
  const out = new Uint8Array(bytes.length + section.length);
  out.set(bytes.subarray(0, code.headerStart), 0);
  out.set(section, code.headerStart);
  out.set(bytes.subarray(code.headerStart), code.headerStart + section.length);
  return { bytes: out, marked, functions: perFunction.length };
}

// The indices of the functions whose names in the symbol map (lines
// INDEX:NAME) begin with `prefix`; there must be one at least.
export function functionIndices(symbolMap, prefix) {
  const indices = new Set();
  for (const line of symbolMap.split('\n')) {
    const colon = line.indexOf(':');
    if (colon > 0 && line.startsWith(prefix, colon + 1)) indices.add(Number(line.slice(0, colon)));
  }
  if (indices.size === 0) throw new Error(`the symbol map names no function ${prefix}...`);
  return indices;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [wasm, symbols, prefix] = process.argv.slice(2);
  if (!wasm || !symbols || !prefix) {
    console.error('usage: node web/branch-hints.mjs WASM SYMBOL_MAP PREFIX');
    process.exit(2);
  }
  const callees = functionIndices(fs.readFileSync(symbols, 'utf8'), prefix);
  const { bytes, marked, functions } = withBranchHints(fs.readFileSync(wasm), callees);
  // The program is built to be marked: no call marked means its code no
  // longer has the shape this step reads, and the page would quietly be slower.
  if (marked === 0) throw new Error(`no call of ${prefix}... in ${wasm} is reached only by branches`);
  if (!WebAssembly.validate(bytes)) throw new Error(`${wasm} with branch hints does not validate`);
  fs.writeFileSync(wasm, bytes);
  console.log(`branch-hints: ${marked} calls of ${prefix}... marked in ${functions} functions of ${wasm}`);
}
