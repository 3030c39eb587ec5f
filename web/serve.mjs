// A static server for the site that scripts/build-web writes (build-web/site):
//   node web/serve.mjs [--host ADDR] [--port N] [ROOT]
// 127.0.0.1 and port 8080 unless asked; --host 0.0.0.0 serves every address
// of this machine (a class network), port 0 picks a free port. It prints the
// page's address once it listens. The tests import startServer.
//
// It serves the files in ROOT and nothing else: a path that cannot be read
// as one is answered 400, a dot file, a folder without index.html or a path
// through a symbolic link 404, and a request whose Host is neither the
// server's own address nor localhost 421 (a page elsewhere cannot reach it
// under a name of its own; serving every address, the machine's own name
// is its own too). Next to a file it looks for NAME.br and NAME.gz
// and sends the best the browser accepts; every answer has an ETag, a match
// is answered 304, and names with a content hash (page.0123456789.js) are
// cached for good.
import crypto from 'node:crypto';
import fs from 'node:fs/promises';
import { existsSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const DEFAULT_PORT = 8080;
export const DEFAULT_HOST = '127.0.0.1';
// The address printed and offered: every tool of the main menu.
export const PAGE_QUERY = '?flags=111111111111111';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.gif': 'image/gif',
  '.svg': 'image/svg+xml',
  // Keystroke files hold CP866 text (the page reads their bytes).
  '.c': 'text/plain; charset=ibm866',
  '.txt': 'text/plain; charset=utf-8',
};
// Best first, as the browser's Accept-Encoding allows.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];
// page.0123456789.js: the name changes whenever the content does.
const HASHED_NAME = /\.[0-9a-f]{10,}\.[A-Za-z0-9]+$/;
const FOR_GOOD = 'public, max-age=31536000, immutable';

// The path of a request as a list of names, or null when it is not one:
// undecodable, with a NUL or another control character, a backslash, or an
// empty, "." or ".." segment.
export function requestPath(url) {
  if (typeof url !== 'string' || !url.startsWith('/')) return null;
  const raw = url.split(/[?#]/, 1)[0];
  let decoded;
  try {
    decoded = decodeURIComponent(raw);
  } catch {
    return null;
  }
  if (/[\x00-\x1f\x7f\\]/.test(decoded)) return null;
  const names = decoded.split('/').slice(1);
  if (names.length === 0) return null;
  if (names[names.length - 1] === '') names[names.length - 1] = 'index.html';
  if (names.some((name) => name === '' || name === '.' || name === '..')) return null;
  return names;
}

// The encodings a browser accepts, from its Accept-Encoding.
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [token, ...options] = part.trim().toLowerCase().split(';');
    const q = options.map((o) => o.trim()).find((o) => o.startsWith('q='));
    if (token && !(q && Number(q.slice(2)) === 0)) accepted.add(token);
  }
  return accepted;
}

// The names a Host header may carry: the address listened on, localhost,
// and for a wildcard address every address of this machine.
function allowedHostNames(host) {
  const names = new Set(['localhost', host.toLowerCase()]);
  if (host === '0.0.0.0' || host === '::') {
    for (const entries of Object.values(os.networkInterfaces())) {
      for (const entry of entries || []) names.add(entry.address.toLowerCase());
    }
    // The machine's own name, as the class may type it.
    const own = os.hostname().toLowerCase();
    names.add(own).add(own.split('.')[0]).add(own.split('.')[0] + '.local');
  }
  if (host === '127.0.0.1' || host === '::1') names.add('127.0.0.1').add('::1');
  return names;
}

function hostAllowed(header, names, port) {
  if (typeof header !== 'string') return false;
  const match = /^(\[[0-9a-f:.]+\]|[^:[\]]+)(?::(\d+))?$/i.exec(header.trim());
  if (!match) return false;
  const name = match[1].replace(/^\[|\]$/g, '').toLowerCase();
  const given = match[2] === undefined ? 80 : Number(match[2]);
  return names.has(name) && given === port;
}

// A file's ETag, from its content, kept while its size and time stay.
const tags = new Map();
async function entityTag(file, stat) {
  const known = tags.get(file);
  if (known && known.size === stat.size && known.mtimeMs === stat.mtimeMs) return known.tag;
  const digest = crypto.createHash('sha256').update(await fs.readFile(file)).digest('base64url');
  const tag = `"${digest.slice(0, 22)}"`;
  tags.set(file, { size: stat.size, mtimeMs: stat.mtimeMs, tag });
  return tag;
}

// A regular file at exactly this path, reached through no link; else null.
async function plainFile(base, names) {
  if (names.some((name) => name.startsWith('.'))) return null;
  const file = path.join(base, ...names);
  try {
    if (await fs.realpath(file) !== file) return null;
    const stat = await fs.lstat(file);
    return stat.isFile() ? { file, stat } : null;
  } catch {
    return null;
  }
}

function send(response, status, headers = {}, body = '') {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(body);
}

async function answer(request, response, base, hostNames, port) {
  if (!hostAllowed(request.headers.host, hostNames, port)) {
    send(response, 421, {}, 'wrong host\n');
    return;
  }
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    send(response, 405, { Allow: 'GET, HEAD' });
    return;
  }
  const names = requestPath(request.url);
  if (!names) {
    send(response, 400, {}, 'bad path\n');
    return;
  }
  const found = await plainFile(base, names);
  if (!found) {
    send(response, 404, {}, 'not found\n');
    return;
  }
  const { file } = found;
  const accepted = acceptedEncodings(request.headers['accept-encoding']);
  let sent = found;
  let encoding = null;
  for (const [name, suffix] of ENCODINGS) {
    if (!accepted.has(name)) continue;
    const copy = await plainFile(base, [...names.slice(0, -1), names[names.length - 1] + suffix]);
    if (copy) {
      sent = copy;
      encoding = name;
      break;
    }
  }
  const tag = await entityTag(sent.file, sent.stat);
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    'Cache-Control': HASHED_NAME.test(file) ? FOR_GOOD : 'no-cache',
    ETag: tag,
    Vary: 'Accept-Encoding',
    'X-Content-Type-Options': 'nosniff',
  };
  if (encoding) headers['Content-Encoding'] = encoding;
  const wanted = String(request.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
  if (wanted.includes(tag) || wanted.includes('*')) {
    response.writeHead(304, headers).end();
    return;
  }
  headers['Content-Length'] = sent.stat.size;
  response.writeHead(200, headers);
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  response.end(await fs.readFile(sent.file));
}

// Serves ROOT; `options` is the port, or { port, host }.
export async function startServer(root, options = {}) {
  const { port = 0, host = DEFAULT_HOST } = typeof options === 'number' ? { port: options } : options;
  const base = await fs.realpath(root);
  const hostNames = allowedHostNames(host);
  const server = http.createServer((request, response) => {
    answer(request, response, base, hostNames, server.address().port).catch((error) => {
      // No request ends the server: whatever went wrong, this one answer fails.
      console.error(`serve: ${request.url}: ${error.message}`);
      if (!response.headersSent) send(response, 500, {}, 'server error\n');
      else response.destroy();
    });
  });
  // A request that is not HTTP at all.
  server.on('clientError', (error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  return server;
}

// The addresses under which the server can be opened, for people to type.
export function pageAddresses(host, port) {
  let hosts = [host];
  if (host === '0.0.0.0' || host === '::') {
    hosts = Object.values(os.networkInterfaces()).flat()
      .filter((entry) => entry && (entry.family === 'IPv4' || entry.family === 4))
      .map((entry) => entry.address);
  }
  return hosts.map((name) => `http://${net.isIPv6(name) ? `[${name}]` : name}:${port}/${PAGE_QUERY}`);
}

function usage(message) {
  console.error(`serve: ${message}\nusage: node web/serve.mjs [--host ADDR] [--port N] [ROOT]`);
  process.exit(2);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  let root = 'build-web/site';
  let host = DEFAULT_HOST;
  let port = DEFAULT_PORT;
  const args = process.argv.slice(2);
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host' && i + 1 < args.length) host = args[++i];
    else if (args[i] === '--port' && i + 1 < args.length) port = Number(args[++i]);
    else if (args[i].startsWith('-')) usage(`unknown option ${args[i]}`);
    else root = args[i];
  }
  if (!Number.isInteger(port) || port < 0 || port > 65535) usage('the port is a number from 0 to 65535');
  if (!existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: no ${path.join(root, 'index.html')}: run scripts/build-web first`);
    process.exit(2);
  }
  let server;
  try {
    server = await startServer(root, { host, port });
  } catch (error) {
    console.error(`serve: cannot listen on ${host}:${port}: ${error.message}`);
    process.exit(1);
  }
  for (const address of pageAddresses(host, server.address().port)) console.log(`serving ${address}`);
}
