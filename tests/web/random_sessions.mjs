// Random sessions through every tool, played by the desktop build and by the
// node build (replay.mjs): each opens one tool of the main menu and types a
// seeded stream of formula characters, digits, Enter, Esc, Backspace and the
// cursor keys into it. Both builds must end on the same dumps.
//
//   node random_sessions.mjs NATIVE_BINARY WORKBENCH_NODE_JS [SESSIONS_PER_TOOL]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [native, nodeBuild, perToolText] = process.argv.slice(2);
if (!native || !nodeBuild) {
  console.error('usage: node random_sessions.mjs NATIVE_BINARY WORKBENCH_NODE_JS [SESSIONS_PER_TOOL]');
  process.exit(2);
}
const perTool = Number(perToolText || 40);
const TOOLS = 14;
const DOWN = [0, 80];
const KEYS = [
  ...'x0123456789+-*/^(),.xxxyy'.split('').map((c) => c.charCodeAt(0)),
  ...'sincostanexplnarctg'.split('').map((c) => c.charCodeAt(0)),
  13, 13, 13, 8, 27,
  [0, 72], [0, 75], [0, 77], DOWN, [0, 59],
];

// A fixed sequence (mulberry32), so a failing session can be made again.
function sequence(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function keystrokeFile(name, keys) {
  const records = keys.map((k) => (Array.isArray(k) ? `0,${k[1]},10,0,` : `${k},10,0,`));
  const text = `unsigned char far ${name}[]={\r\n'\u00FD',\r\n${records.join('\r\n')}\r\n255,10,0,\r\n};`;
  return Buffer.from(text, 'latin1');
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-random-'));
for (let tool = 0; tool < TOOLS; ++tool) {
  for (let n = 0; n < perTool; ++n) {
    const random = sequence(1000 * tool + n + 1);
    const keys = [32];  // the title
    for (let d = 0; d < tool; ++d) keys.push(DOWN);
    keys.push(13);
    const length = 20 + Math.floor(random() * 60);
    for (let i = 0; i < length; ++i) keys.push(KEYS[Math.floor(random() * KEYS.length)]);
    const name = `random_${tool + 1}_${n}`;
    fs.writeFileSync(path.join(folder, name + '.c'), keystrokeFile(name, keys));
    fs.writeFileSync(path.join(folder, name + '.args'), '1\n'.repeat(15) + `*${name}.c\n`);
  }
}
const replay = path.join(path.dirname(fileURLToPath(import.meta.url)), 'replay.mjs');
let status = 0;
try {
  execFileSync(process.execPath, [replay, native, nodeBuild, folder], { stdio: 'inherit' });
} catch (error) {
  status = 1;
  console.log(`the sessions are in ${folder}`);
}
if (status === 0) fs.rmSync(folder, { recursive: true, force: true });
process.exit(status);
