// The published site and its server, without a browser:
//   1. the site folder that scripts/build-web writes holds the page's files
//      and nothing else; every name a page or the manifest gives is there,
//      with a content hash where it may be cached for good; the service
//      worker lists exactly the site's files; the icons are square PNGs of
//      the sizes the manifest gives; each .br and .gz copy unpacks to its file;
//   2. web/serve.mjs over that folder: the encoding the browser asks for,
//      ETag and 304, immutable caching for hashed names only;
//   3. web/serve.mjs against hostile requests: 400 for undecodable and
//      NUL-bearing paths with the server answering on afterwards, 404 for
//      the build tree beside the site, dot files and paths through a link,
//      421 for a Host header not its own (serving every address, the
//      machine's addresses and name are its own);
//   4. node web/serve.mjs --host/--port prints the page's address with
//      every tool offered.
//
//   node site.mjs SITE_DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { makeChecks } from './checks.mjs';

const [siteDir] = process.argv.slice(2).map((a) => a && path.resolve(a));
if (!siteDir) {
  console.error('usage: node site.mjs SITE_DIR');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const serveScript = path.join(here, '..', '..', 'web', 'serve.mjs');
const { startServer, requestPath } = await import(pathToFileURL(serveScript).href);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'workbench-site-'));

const checks = makeChecks();
const { check } = checks;

// One request as raw bytes, so that nothing on the way mends the path or
// the Host header: { status, headers, body }.
function rawRequest(port, lines, body = '') {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', reject);
    socket.on('end', () => {
      const whole = Buffer.concat(chunks);
      const split = whole.indexOf('\r\n\r\n');
      const head = whole.subarray(0, split < 0 ? whole.length : split).toString('latin1').split('\r\n');
      const headers = {};
      for (const line of head.slice(1)) {
        const colon = line.indexOf(':');
        headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      resolve({ status: Number(head[0].split(' ')[1]), headers, body: split < 0 ? Buffer.alloc(0) : whole.subarray(split + 4) });
    });
    socket.write(lines.join('\r\n') + '\r\n\r\n' + body);
  });
}

function get(port, target, headers = {}) {
  const all = { Host: `127.0.0.1:${port}`, Connection: 'close', ...headers };
  return rawRequest(port, [`GET ${target} HTTP/1.1`, ...Object.entries(all).map(([k, v]) => `${k}: ${v}`)]);
}

// 1. The site folder.
const files = fs.readdirSync(siteDir);
const published = files.filter((name) => !/\.(br|gz)$/.test(name));
// Beside the page under their own names (web/site-extras.mjs): the lessons,
// their GIFs and list, the guide and its pictures; the worker keeps the
// lessons and their list ahead of use, the rest when they are used.
const lessonList = JSON.parse(fs.readFileSync(path.join(siteDir, 'lessons.json'), 'utf8'));
const extras = new Set(['lessons.json', 'guide.html',
  ...lessonList.flatMap(({ file }) => [file, file.replace(/\.c$/, '.gif')]),
  ...published.filter((name) => /^guide-[a-z0-9-]+\.png$/.test(name))]);
check('the site holds every lesson and its GIF', lessonList.length >= 16 &&
  [...extras].every((name) => published.includes(name)));
const hashed = /^[a-z0-9-]+\.[0-9a-f]{10}\.[a-z]+$/;
const index = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
const named = [...index.matchAll(/\b(?:src|href)="([^"]+)"/g)].map((m) => m[1]);
for (const name of named) {
  check(`index.html names ${name}, which is in the site`, published.includes(name));
  check(`${name} carries a content hash`, name === 'manifest.webmanifest' || hashed.test(name));
}
check('the page loads the program and the wasm beside it',
  named.some((name) => /^workbench\.[0-9a-f]{10}\.js$/.test(name)) &&
  published.some((name) => /^workbench\.[0-9a-f]{10}\.wasm$/.test(name)));
const unexpected = published.filter((name) => !hashed.test(name) && !extras.has(name) &&
  !['index.html', 'manifest.webmanifest', 'service-worker.js'].includes(name));
check('the site holds no file the page does not need', unexpected.length === 0, unexpected.join(', '));
const program = published.find((name) => /^workbench\.[0-9a-f]{10}\.js$/.test(name));
const wasm = published.find((name) => /^workbench\.[0-9a-f]{10}\.wasm$/.test(name));
check('the program asks for the wasm under its hashed name',
  fs.readFileSync(path.join(siteDir, program), 'utf8').includes(`"${wasm}"`));

const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
check('the manifest: a Russian name, standalone, every tool offered',
  /[А-Яа-я]/.test(manifest.name) && manifest.display === 'standalone' &&
  manifest.start_url.includes('flags=111111111111111'), JSON.stringify(manifest));
for (const icon of manifest.icons) {
  const png = fs.readFileSync(path.join(siteDir, icon.src));
  const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
  check(`icon ${icon.src} is a ${icon.sizes} PNG`, png.subarray(1, 4).toString() === 'PNG' &&
    `${width}x${height}` === icon.sizes, `${width}x${height}`);
}
check('the manifest offers a 192 and a 512 icon',
  ['192x192', '512x512'].every((size) => manifest.icons.some((icon) => icon.sizes === size)));

const worker = fs.readFileSync(path.join(siteDir, 'service-worker.js'), 'utf8');
const siteLine = /^const SITE = (.*);$/m.exec(worker);
const site = siteLine && JSON.parse(siteLine[1]);
check('the service worker carries the build\'s version and files', site && site.version !== 'unbuilt');
if (site) {
  const listed = site.files.concat(site.packed || []).sort();
  const expected = published.filter((name) => name !== 'service-worker.js' && name !== site.pack &&
    (!extras.has(name) || /\.c$|^lessons\.json$/.test(name)) && !name.startsWith('icon-')).sort();
  check('the service worker keeps the site\'s files and lessons, not the icons, GIFs or guide',
    JSON.stringify(listed) === JSON.stringify(expected),
    `${listed.join(' ')}\n  vs ${expected.join(' ')}`);
  // The lessons it keeps come in one pack: a line of [name, size] pairs,
  // then each file's bytes as published beside the page.
  const packBytes = site.pack && fs.existsSync(path.join(siteDir, site.pack)) ? fs.readFileSync(path.join(siteDir, site.pack)) : null;
  check('the worker\'s lessons come in one pack with a hashed name', packBytes !== null &&
    /^lessons\.[0-9a-f]{10}\.pack$/.test(site.pack) && site.packed.length > 0 &&
    site.packed.every((name) => /\.c$/.test(name)) && !site.files.some((name) => /\.c$/.test(name)), site.pack);
  if (packBytes) {
    const headerEnd = packBytes.indexOf(10);
    const entries = JSON.parse(packBytes.subarray(0, headerEnd).toString('utf8'));
    let at = headerEnd + 1;
    const unpacked = entries.every(([name, size]) => {
      const same = packBytes.subarray(at, at + size).equals(fs.readFileSync(path.join(siteDir, name)));
      at += size;
      return same;
    });
    check('the pack holds each packed lesson as published, and nothing else',
      unpacked && at === packBytes.length && JSON.stringify(entries.map(([name]) => name)) === JSON.stringify(site.packed));
  }
}

for (const name of published) {
  const bytes = fs.readFileSync(path.join(siteDir, name));
  const text = /\.(html|js|css|wasm|webmanifest)$/.test(name);
  for (const [suffix, unpack] of [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]]) {
    const copy = path.join(siteDir, name + suffix);
    if (!fs.existsSync(copy)) {
      check(`${name} has a ${suffix} copy`, !text || bytes.length < 200);
      continue;
    }
    check(`${name}${suffix} unpacks to ${name}`, unpack(fs.readFileSync(copy)).equals(bytes));
  }
}

// 2. The server over the site.
const server = await startServer(siteDir, 0);
const port = server.address().port;
for (const [asked, encoding, suffix] of [['br, gzip', 'br', '.br'], ['gzip, deflate', 'gzip', '.gz'],
  ['gzip;q=1, br;q=0', 'gzip', '.gz'], ['identity', undefined, '']]) {
  const answer = await get(port, `/${wasm}`, { 'Accept-Encoding': asked });
  check(`Accept-Encoding: ${asked} gets ${encoding || 'the file itself'}`,
    answer.status === 200 && answer.headers['content-encoding'] === encoding &&
    answer.body.equals(fs.readFileSync(path.join(siteDir, wasm + suffix))) &&
    answer.headers['content-type'] === 'application/wasm' && /Accept-Encoding/i.test(answer.headers.vary || ''),
    JSON.stringify(answer.headers));
}
const first = await get(port, '/', { 'Accept-Encoding': 'br' });
check('/ is the page', first.status === 200 && zlib.brotliDecompressSync(first.body).toString() === index);
check('the page is revalidated, not kept', first.headers['cache-control'] === 'no-cache', first.headers['cache-control']);
const again = await get(port, '/', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
check('the page\'s ETag answers 304 with no body', again.status === 304 && again.body.length === 0 &&
  again.headers.etag === first.headers.etag, `${again.status}`);
const otherEncoding = await get(port, '/', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
check('another encoding has an ETag of its own', otherEncoding.status === 200 && otherEncoding.headers.etag !== first.headers.etag);
const program200 = await get(port, `/${program}`);
check('a hashed name is kept for good', /immutable/.test(program200.headers['cache-control'] || '') &&
  /max-age=31536000/.test(program200.headers['cache-control'] || ''), program200.headers['cache-control']);
const worker200 = await get(port, '/service-worker.js');
check('the service worker is revalidated', worker200.status === 200 && worker200.headers['cache-control'] === 'no-cache');
server.close();

// 3. Hostile requests, against a site inside a build tree: CMakeCache.txt
// beside the site, a link out of it and a dot file in it.
const tree = path.join(work, 'tree');
const fixture = path.join(tree, 'site');
fs.mkdirSync(path.join(fixture, 'lessons'), { recursive: true });
fs.writeFileSync(path.join(tree, 'CMakeCache.txt'), 'CMAKE_HOME_DIRECTORY=/secret\n');
fs.mkdirSync(path.join(tree, 'src'));
fs.writeFileSync(path.join(tree, 'src', 'secret.cpp'), 'int secret;\n');
fs.writeFileSync(path.join(fixture, 'index.html'), '<!doctype html><title>t</title>\n');
fs.writeFileSync(path.join(fixture, 'lessons', 'demo.c'), 'unsigned char far demo[]={\r\n};');
fs.writeFileSync(path.join(fixture, '.hidden'), 'no\n');
fs.symlinkSync(path.join(tree, 'src'), path.join(fixture, 'layers'));
fs.symlinkSync(path.join(tree, 'CMakeCache.txt'), path.join(fixture, 'cache.txt'));
const guarded = await startServer(fixture, 0);
const guardedPort = guarded.address().port;
const host = `127.0.0.1:${guardedPort}`;
const cases = [
  // [what, request line, Host, expected status]
  ['a NUL in the path', 'GET /index.html%00.c HTTP/1.1', host, 400],
  ['a NUL in a folder', 'GET /lessons%00/demo.c HTTP/1.1', host, 400],
  ['an undecodable path', 'GET /%E0%A4%A HTTP/1.1', host, 400],
  ['an encoded ..', 'GET /lessons/%2e%2e/%2e%2e/CMakeCache.txt HTTP/1.1', host, 400],
  ['a raw ..', 'GET /../CMakeCache.txt HTTP/1.1', host, 400],
  ['a backslash', 'GET /lessons%5c..%5c..%5cCMakeCache.txt HTTP/1.1', host, 400],
  ['a whole address as the path', 'GET http://127.0.0.1/index.html HTTP/1.1', host, 400],
  ['the build tree beside the site', 'GET /CMakeCache.txt HTTP/1.1', host, 404],
  ['a path through a linked folder', 'GET /layers/secret.cpp HTTP/1.1', host, 404],
  ['a linked file', 'GET /cache.txt HTTP/1.1', host, 404],
  ['a dot file', 'GET /.hidden HTTP/1.1', host, 404],
  ['a folder without index.html', 'GET /lessons/ HTTP/1.1', host, 404],
  ['a file in a folder', 'GET /lessons/demo.c HTTP/1.1', host, 200],
  ['localhost as the Host', 'GET / HTTP/1.1', `localhost:${guardedPort}`, 200],
  ['another name as the Host', 'GET / HTTP/1.1', `evil.example:${guardedPort}`, 421],
  ['the right name, another port', 'GET / HTTP/1.1', `127.0.0.1:${guardedPort + 1}`, 421],
  ['no Host at all', 'GET / HTTP/1.1', null, 400],  // node's own parser refuses it
  ['a POST', 'POST / HTTP/1.1', host, 405],
];
for (const [what, line, hostHeader, status] of cases) {
  const headers = [line, ...(hostHeader ? [`Host: ${hostHeader}`] : []), 'Connection: close',
    ...(line.startsWith('POST') ? ['Content-Length: 0'] : [])];
  let answer;
  try {
    answer = await rawRequest(guardedPort, headers);
  } catch (error) {
    answer = { status: String(error) };
  }
  check(`${what}: ${status}`, answer.status === status, `got ${answer.status}`);
  const after = await get(guardedPort, '/index.html').catch((error) => ({ status: String(error) }));
  check(`the server still answers after ${what}`, after.status === 200, `got ${after.status}`);
}
const lesson = await get(guardedPort, '/lessons/demo.c');
check('a keystroke file is labelled as the CP866 it holds', lesson.status === 200 &&
  lesson.headers['content-type'] === 'text/plain; charset=ibm866', lesson.headers['content-type']);
const notHttp = await rawRequest(guardedPort, ['\x00\x01 garbage']).catch(() => ({ status: 'closed' }));
check('a request that is not HTTP gets 400', notHttp.status === 400, `got ${notHttp.status}`);
check('the server still answers after it', (await get(guardedPort, '/index.html')).status === 200);
for (const [url, names] of [['/', ['index.html']], ['/a/b.c?x=1#y', ['a', 'b.c']], ['/a//b', null],
  ['/%2fetc', null], ['x', null]]) {
  check(`requestPath(${url})`, JSON.stringify(requestPath(url)) === JSON.stringify(names),
    JSON.stringify(requestPath(url)));
}
guarded.close();

// Serving the class network: the machine's addresses and its own name are
// its own, any other name is not.
const everyAddress = await startServer(fixture, { host: '0.0.0.0', port: 0 });
const widePort = everyAddress.address().port;
const address = Object.values(os.networkInterfaces()).flat().find((entry) => entry && entry.family === 'IPv4');
for (const [hostHeader, status] of [[`${os.hostname()}:${widePort}`, 200], [`localhost:${widePort}`, 200],
  [`${address.address}:${widePort}`, 200], [`evil.example:${widePort}`, 421]]) {
  const answer = await rawRequest(widePort, ['GET / HTTP/1.1', `Host: ${hostHeader}`, 'Connection: close']);
  check(`serving every address, Host ${hostHeader}: ${status}`, answer.status === status, `got ${answer.status}`);
}
everyAddress.close();

// 4. The command line.
async function commandLine(args) {
  const child = spawn(process.execPath, [serveScript, ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => { output += chunk; });
  child.stderr.on('data', (chunk) => { output += chunk; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const deadline = Date.now() + 10000;
  while (!/serving|serve:/.test(output) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  await new Promise((r) => setTimeout(r, 100));
  child.kill();
  return { output, code: await exited };
}
const printed = await commandLine(['--host', '127.0.0.1', '--port', '0', fixture]);
check('serve.mjs prints the page\'s address with every tool offered',
  /^serving http:\/\/127\.0\.0\.1:\d+\/\?flags=111111111111111$/m.test(printed.output), printed.output);
const wide = await commandLine(['--host', '0.0.0.0', '--port', '0', fixture]);
check('--host 0.0.0.0 prints an address of this machine',
  /^serving http:\/\/\d+\.\d+\.\d+\.\d+:\d+\/\?flags=111111111111111$/m.test(wide.output), wide.output);
const badPort = await commandLine(['--port', 'eighty', fixture]);
check('a port that is not a number is refused', badPort.code === 2 && /port/.test(badPort.output), badPort.output);

fs.rmSync(work, { recursive: true, force: true });
checks.finish();
