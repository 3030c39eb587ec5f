// What the site publishes beside the page under names of its own, made from
// the browser build into BUILD_DIR/site-extras (web/make-site.mjs copies
// them into the site):
//   NAME.c        each lesson, played by name (?play=NAME.c)
//   NAME.gif      each lesson as an animated GIF, played by workbench-node.js
//                 exactly as --export-animation plays it
//   lessons.json  their list: file, title, description, seconds
//   guide.html    the guide (docs/guide.md, through Debian's cmark-gfm),
//                 with its pictures as guide-NAME.png
//
//   node web/site-extras.mjs BUILD_DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const EXTRAS = 'site-extras';
const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.join(here, '..');
const ALL_TOOLS = Array(15).fill('1');

// A heading's anchor as docs/guide.md's links give it: lower case, blanks as
// hyphens, punctuation dropped.
function anchor(text) {
  return text.toLowerCase().replace(/<[^>]*>/g, '').replace(/[^\p{L}\p{N}\s_-]/gu, '').trim().replace(/\s/g, '-');
}

function guidePage(markdown) {
  let body = execFileSync('cmark-gfm', ['-e', 'table'], { input: markdown, encoding: 'utf8' });
  const seen = new Map();
  body = body.replace(/<h([1-6])>(.*?)<\/h\1>/g, (whole, level, text) => {
    let id = anchor(text);
    const count = seen.get(id) || 0;
    seen.set(id, count + 1);
    if (count) id += '-' + count;
    return `<h${level} id="${id}">${text}</h${level}>`;
  });
  body = body.replace(/src="pictures\/([a-z0-9-]+\.png)"/g, 'src="guide-$1" width="640" height="350"');
  const title = /<h1[^>]*>(.*?)<\/h1>/.exec(body)?.[1] || 'Руководство';
  return `<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${title}</title>
<style>
body { font-family: sans-serif; line-height: 1.5; max-width: 48rem; margin: 0 auto; padding: 1rem; }
img { max-width: 100%; height: auto; image-rendering: pixelated; }
table { border-collapse: collapse; }
td, th { border: 1px solid #999; padding: 0.2rem 0.5rem; vertical-align: top; }
pre { background: #eee; padding: 0.5rem; overflow-x: auto; }
</style>
</head>
<body>
<p><a href="index.html?flags=111111111111111">Открыть рабочее место</a></p>
${body}</body>
</html>
`;
}

export function makeExtras(buildDir) {
  const out = path.join(buildDir, EXTRAS);
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  const lessons = path.join(buildDir, 'lessons');
  const list = JSON.parse(fs.readFileSync(path.join(lessons, 'lessons.json'), 'utf8'));
  fs.copyFileSync(path.join(lessons, 'lessons.json'), path.join(out, 'lessons.json'));
  for (const { file } of list) {
    fs.copyFileSync(path.join(lessons, file), path.join(out, file));
    execFileSync(process.execPath, [path.join(buildDir, 'workbench-node.js'), '--headless',
      `--export-animation=${file.replace(/\.c$/, '.gif')}`, ...ALL_TOOLS, `*${file}`], { cwd: out, stdio: 'ignore' });
  }
  fs.writeFileSync(path.join(out, 'guide.html'), guidePage(fs.readFileSync(path.join(source, 'docs', 'guide.md'), 'utf8')));
  for (const picture of fs.readdirSync(path.join(source, 'docs', 'pictures'))) {
    fs.copyFileSync(path.join(source, 'docs', 'pictures', picture), path.join(out, 'guide-' + picture));
  }
  return fs.readdirSync(out);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [buildDir] = process.argv.slice(2);
  if (!buildDir) {
    console.error('usage: node web/site-extras.mjs BUILD_DIR');
    process.exit(2);
  }
  try {
    execFileSync('cmark-gfm', ['--version'], { stdio: 'ignore' });
  } catch {
    console.error('site-extras: cmark-gfm is not installed (scripts/install-deps --web)');
    process.exit(2);
  }
  const files = makeExtras(path.resolve(buildDir));
  console.log(`site-extras: ${files.length} files in ${path.join(buildDir, EXTRAS)}`);
}
