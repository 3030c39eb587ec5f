// The site to publish, from the browser build: the files the page needs and
// nothing else, in one folder that any static server can serve.
//   node web/make-site.mjs BUILD_DIR [SITE_DIR]     (default BUILD_DIR/site)
//
// The pages (PAGES) keep their names; every file a page names in a src= or
// href= attribute, and every file those name in quotes, gets a content hash
// in its name (page.0123456789.js), so that a server may let browsers keep
// it for good. The manifest and the service worker keep their names, the
// worker with the build's version and files written in. The scripts are
// published minified (Debian's terser): their comments and long local names
// are a fifth of a first visit's scripts. Every text and wasm
// file gets a brotli and a gzip copy beside it (NAME.br, NAME.gz).
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { ICON_SIZES, iconFromScreen, titleScreen, writePng } from './icons.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));

// The site's pages, published under their own names.
export const PAGES = ['index.html'];
// Files from web/ that the build does not copy, written into the site.
const FROM_SOURCES = ['manifest.webmanifest', 'service-worker.js'];
// Names that must stay as they are: the browser asks for them by name.
const UNHASHED = new Set(['manifest.webmanifest', 'service-worker.js']);
const COMPRESSED = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.svg', '.txt', '.c', '.pack']);
const HASH_LENGTH = 10;

// Local files a page names: src="..." and href="...", not addresses
// elsewhere, data or fragments.
function namedInPage(html) {
  const names = [];
  for (const match of html.matchAll(/\b(?:src|href)\s*=\s*"([^"]+)"/g)) {
    const name = match[1];
    if (!/^[a-z][a-z0-9+.-]*:|^\/\/|^#/i.test(name)) names.push(name.split(/[?#]/)[0]);
  }
  return names;
}

// A page's scripts as one: each run of plain <script src> elements (no
// async, defer or type) that follow one another becomes one script of
// their texts in order, which the browser runs as it ran them one by one
// (they share the page's global scope either way, and each is strict). A
// first visit asks for one file instead of ten. { html, bundles: [[name, text]] }.
export function withScriptsBundled(page, html, textOf) {
  const bundles = [];
  const run = /(?:<script src="([^"]+)"><\/script>\s*){2,}/g;
  const bundled = html.replace(run, (scripts) => {
    const names = [...scripts.matchAll(/<script src="([^"]+)"><\/script>/g)].map((match) => match[1]);
    const name = `${path.basename(page, path.extname(page))}-scripts${bundles.length || ''}.js`;
    bundles.push([name, names.map((script) => `// ${script}\n${textOf(script)}\n;\n`).join('')]);
    return `<script src="${name}"></script>\n`;
  });
  return { html: bundled, bundles };
}

function hashedName(name, bytes) {
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, HASH_LENGTH);
  const extension = path.extname(name);
  return name.slice(0, name.length - extension.length) + '.' + hash + extension;
}

function isText(name) {
  return COMPRESSED.has(path.extname(name)) && path.extname(name) !== '.wasm';
}

// `text` with every quoted name in `renamed` replaced by its new name.
function rename(text, renamed) {
  let result = text;
  for (const [from, to] of renamed) {
    const escaped = from.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    result = result.replace(new RegExp(`(["'])${escaped}\\1`, 'g'), `$1${to}$1`);
  }
  return result;
}

// Files whose names may change: the build's and the icons, not the pages
// or the names asked for as they are.
function renameable(buildDir, sources) {
  const built = fs.readdirSync(buildDir, { withFileTypes: true }).filter((entry) => entry.isFile()).map((entry) => entry.name);
  return [...new Set([...built, ...sources.keys()])]
    .filter((name) => !name.startsWith('.') && !PAGES.includes(name) && !UNHASHED.has(name));
}

function quotedNames(text, candidates) {
  return candidates.filter((name) => text.includes(`"${name}"`) || text.includes(`'${name}'`));
}

// Debian's terser, found as Debian's node packages are: through NODE_PATH
// (/usr/share/nodejs), which scripts/build-web sets.
const require = createRequire(import.meta.url);
function terser() {
  try {
    return require('terser');
  } catch {
    throw new Error('make-site: no terser (scripts/install-deps --web; NODE_PATH=/usr/share/nodejs, as scripts/build-web sets it)');
  }
}

// The worker minified, strict as its source is, with its SITE line kept
// whole on a line of its own, where a reader of the site (the tests) finds
// the build's version and files.
async function minifiedWorker(source) {
  const line = /^const SITE = .*;$/m.exec(source)[0];
  return `'use strict';\n${line}\n` + await minified('service-worker.js', source.replace(line, ''));
}

// A script as published: the same program, shorter. Top-level names stay,
// as the page's scripts share them.
async function minified(name, text) {
  const result = await terser().minify({ [name]: text }, { ecma: 2020, compress: true, mangle: true });
  if (!result.code) throw new Error('make-site: terser gave nothing for ' + name);
  return result.code;
}

export async function makeSite(buildDir, siteDir = path.join(buildDir, 'site')) {
  fs.rmSync(siteDir, { recursive: true, force: true });
  fs.mkdirSync(siteDir, { recursive: true });
  const sources = new Map();  // name -> bytes, before renaming
  const read = (name) => {
    if (!sources.has(name)) {
      const from = FROM_SOURCES.includes(name) ? path.join(here, name) : path.join(buildDir, name);
      sources.set(name, fs.readFileSync(from));
    }
    return sources.get(name);
  };
  for (const page of PAGES) {
    // Published without its comments, which are for the page's developers.
    const source = read(page).toString('utf8').replace(/[ \t]*<!--[\s\S]*?-->\n?/g, '');
    const { html, bundles } = withScriptsBundled(page, source, (name) => read(name).toString('utf8'));
    sources.set(page, Buffer.from(html));
    for (const [name, text] of bundles) sources.set(name, Buffer.from(text));
  }
  // The icons, drawn now from the build's own title screen.
  const screen = titleScreen(path.join(buildDir, 'workbench-node.js'));
  for (const size of ICON_SIZES) sources.set(`icon-${size}.png`, writePng(iconFromScreen(screen, size)));

  // Every file the pages need, and what each names.
  const needs = new Map();
  const pending = [...PAGES];
  while (pending.length) {
    const name = pending.shift();
    if (needs.has(name)) continue;
    const bytes = read(name);
    const named = PAGES.includes(name) ? namedInPage(bytes.toString('utf8'))
      : isText(name) ? quotedNames(bytes.toString('utf8'), renameable(buildDir, sources).filter((other) => other !== name))
        : [];
    needs.set(name, named);
    pending.push(...named.filter((other) => !needs.has(other)));
  }
  for (const file of FROM_SOURCES) if (!needs.has(file)) needs.set(file, []);

  // The lessons the worker keeps, in one file of their own.
  const kept = keptExtras(buildDir);
  const pack = lessonPack(kept);
  if (pack) fs.writeFileSync(path.join(siteDir, pack.name), pack.bytes);

  // Written once all they name is written: a name's hash covers the new
  // names inside it.
  const renamed = new Map();
  const written = [];
  while (written.length < needs.size) {
    const ready = [...needs].filter(([name, named]) =>
      !written.includes(name) && name !== 'service-worker.js' && named.every((other) => written.includes(other)));
    if (ready.length === 0) {
      if (written.length === needs.size - 1) ready.push(['service-worker.js', []]);
      else throw new Error('make-site: files that name each other: ' + [...needs.keys()].filter((n) => !written.includes(n)).join(', '));
    }
    for (const [name] of ready) {
      let bytes = read(name);
      if (name === 'service-worker.js') {
        bytes = Buffer.from(await minifiedWorker(workerSource(bytes.toString('utf8'), written, renamed, kept, pack)));
      }
      else if (isText(name)) {
        const text = rename(bytes.toString('utf8'), renamed);
        bytes = Buffer.from(path.extname(name) === '.js' ? await minified(name, text) : text);
      }
      const published = PAGES.includes(name) || UNHASHED.has(name) ? name : hashedName(name, bytes);
      renamed.set(name, published);
      fs.writeFileSync(path.join(siteDir, published), bytes);
      written.push(name);
    }
  }
  for (const published of renamed.values()) compress(path.join(siteDir, published));
  if (pack) compress(path.join(siteDir, pack.name));
  // Published as they are, beside the page: the lessons (played by name),
  // their list and GIFs, the guide and its pictures (web/site-extras.mjs).
  // The worker keeps the lessons and their list ahead of use (keptExtras).
  const extras = path.join(buildDir, 'site-extras');
  if (fs.existsSync(extras)) {
    for (const name of fs.readdirSync(extras)) {
      fs.copyFileSync(path.join(extras, name), path.join(siteDir, name));
      compress(path.join(siteDir, name));
    }
  }
  return [...renamed.values(), ...(pack ? [pack.name] : [])];
}

// The keystroke files the worker keeps, as one file that a first visit
// fetches once instead of one by one (web/service-worker.js unpacks it): a
// line of JSON, [[name, size], ...], then the files' bytes in that order.
// Its name carries its content's hash. { name, bytes, names } or null.
export function lessonPack(kept) {
  const names = Object.keys(kept).filter((name) => name.endsWith('.c'));
  if (names.length === 0) return null;
  const header = Buffer.from(JSON.stringify(names.map((name) => [name, kept[name].length])) + '\n');
  const bytes = Buffer.concat([header, ...names.map((name) => kept[name])]);
  return { name: hashedName('lessons.pack', bytes), bytes, names };
}

// The files beside the page that the worker keeps ahead of use, so that
// every lesson plays with no network after one visit: the keystroke files
// and their list (a few KB), not the GIFs or the guide. { name: bytes }.
function keptExtras(buildDir) {
  const extras = path.join(buildDir, 'site-extras');
  const kept = {};
  if (fs.existsSync(extras)) {
    for (const name of fs.readdirSync(extras).sort()) {
      if (/\.c$|^lessons\.json$/.test(name)) kept[name] = fs.readFileSync(path.join(extras, name));
    }
  }
  return kept;
}

// The worker with this build's version and its files (the pages as the
// addresses the browser asks for). The version covers the kept files
// beside the page too, whose names do not change with them.
function workerSource(template, written, renamed, extras, pack) {
  // The icons are fetched when the page is installed, and kept then; not on
  // every first visit. The packed lessons come with their pack.
  const packed = pack ? pack.names : [];
  const files = written.filter((name) => name !== 'service-worker.js' && !/^icon-/.test(name))
    .map((name) => renamed.get(name)).concat(Object.keys(extras).filter((name) => !packed.includes(name)));
  const digest = crypto.createHash('sha256').update(files.join('\n'));
  for (const bytes of Object.values(extras)) digest.update(bytes);
  const version = digest.digest('hex').slice(0, HASH_LENGTH);
  const line = `const SITE = ${JSON.stringify({ version, files, pack: pack ? pack.name : null, packed })};`;
  const filled = template.replace(/^const SITE = .*;$/m, line);
  if (filled === template) throw new Error('make-site: service-worker.js has no SITE line');
  return filled;
}

function compress(file) {
  if (!COMPRESSED.has(path.extname(file))) return;
  execFileSync('brotli', ['--quality=11', '--force', '--keep', `--output=${file}.br`, file]);
  fs.writeFileSync(`${file}.gz`, execFileSync('gzip', ['-9', '--no-name', '--stdout', file], { maxBuffer: 1 << 28 }));
  for (const copy of [`${file}.br`, `${file}.gz`]) {
    if (fs.statSync(copy).size >= fs.statSync(file).size) fs.rmSync(copy);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [buildDir, siteDir] = process.argv.slice(2);
  if (!buildDir) {
    console.error('usage: node web/make-site.mjs BUILD_DIR [SITE_DIR]');
    process.exit(2);
  }
  try {
    execFileSync('brotli', ['--version'], { stdio: 'ignore' });
  } catch {
    console.error('make-site: brotli is not installed (scripts/install-deps)');
    process.exit(2);
  }
  const files = await makeSite(path.resolve(buildDir), siteDir && path.resolve(siteDir));
  console.log(`make-site: ${files.length} files in ${siteDir || path.join(buildDir, 'site')}`);
}
