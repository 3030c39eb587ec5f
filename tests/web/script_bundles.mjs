// How the site's pages get their scripts as one (web/make-site.mjs): each
// run of plain <script src> elements becomes one script of their texts in
// their order; a lone script, or one that is async, deferred or a module,
// keeps its own element.
//   node script_bundles.mjs
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { withScriptsBundled } = await import(pathToFileURL(path.join(here, '..', '..', 'web', 'make-site.mjs')).href);

let failed = 0;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : '\n     ' + detail}`);
  if (!ok) failed += 1;
}

const textOf = (name) => `text of ${name}`;
const cases = [
  {
    what: 'a run of three becomes one, in order, before the async program',
    html: '<body>\n<script src="a.js"></script>\n<script src="b.js"></script>\n<script src="c.js"></script>\n' +
      '<script src="program.js" async></script>\n</body>',
    page: '<body>\n<script src="index-scripts.js"></script>\n<script src="program.js" async></script>\n</body>',
    bundles: [['index-scripts.js', ['a.js', 'b.js', 'c.js']]],
  },
  {
    what: 'a lone script keeps its element',
    html: '<script src="a.js"></script>\n<p>between</p>\n<script src="b.js"></script>',
    page: '<script src="a.js"></script>\n<p>between</p>\n<script src="b.js"></script>',
    bundles: [],
  },
  {
    what: 'async, deferred and module scripts are not joined',
    html: '<script src="a.js" async></script><script src="b.js" defer></script><script src="c.js" type="module"></script>',
    page: '<script src="a.js" async></script><script src="b.js" defer></script><script src="c.js" type="module"></script>',
    bundles: [],
  },
  {
    what: 'two runs apart become two scripts',
    html: '<script src="a.js"></script><script src="b.js"></script><hr><script src="c.js"></script><script src="d.js"></script>',
    page: '<script src="index-scripts.js"></script>\n<hr><script src="index-scripts1.js"></script>\n',
    bundles: [['index-scripts.js', ['a.js', 'b.js']], ['index-scripts1.js', ['c.js', 'd.js']]],
  },
];
for (const { what, html, page, bundles } of cases) {
  const result = withScriptsBundled('index.html', html, textOf);
  check(`${what}: the page`, result.html === page, JSON.stringify(result.html));
  const shape = result.bundles.map(([name, text]) => [name, [...text.matchAll(/^text of (\S+)$/gm)].map((m) => m[1])]);
  check(`${what}: the scripts`, JSON.stringify(shape) === JSON.stringify(bundles), JSON.stringify(shape));
}
// Each text ends in a statement of its own, so that the next cannot run into it.
const [[, joined]] = withScriptsBundled('index.html', '<script src="a.js"></script><script src="b.js"></script>',
  (name) => (name === 'a.js' ? 'const a = 1\n// no semicolon, then a comment' : '(function () {})()')).bundles;
check('a script ending in a comment does not swallow the next', (() => {
  try {
    new Function(joined);  // eslint-disable-line no-new-func
    return true;
  } catch {
    return false;
  }
})(), joined);

if (failed) {
  console.log(`${failed} failed`);
  process.exit(1);
}
