// A lesson as a link: "Поделиться уроком" puts the played or recorded
// keystroke file itself into the page's address, deflated and base64url-coded
// after #lesson=, with the page's tool flags in the query (the keys of a
// lesson mean what they mean for those tools). There is no server and no
// account: opening the link writes the file into the page's files and plays it.
'use strict';

window.workbenchShare = (function () {
  const FILES = '/files';
  const LINK_LIMIT = 32 * 1024;          // characters of the whole link
  const LESSON_LIMIT = 2 * 1024 * 1024;  // bytes of a lesson taken from a link
  const PREFIX = '#lesson=';

  const params = new URLSearchParams(location.search);

  function toBase64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('bad characters');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  async function deflate(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // At most `limit` bytes inflated: a small link must not unpack into a huge file.
  async function inflate(bytes, limit) {
    const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        await reader.cancel();
        return null;
      }
      parts.push(value);
    }
    const whole = new Uint8Array(total);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  // A keystroke file begins "unsigned char far NAME[]={": its own name.
  function lessonName(bytes) {
    const head = String.fromCharCode.apply(null, bytes.subarray(0, 80));
    const match = /^unsigned char far ([A-Za-z0-9_-]{1,40})\[\]/.exec(head);
    return (match ? match[1] : 'lesson') + '.c';
  }

  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // The link's lesson written into the page's files: its own name, or that
  // name numbered when a different file already has it (nothing stored is
  // overwritten). Resolves to { name } or { message }, or null without a link.
  async function storeLinkedLesson(FS, budget) {
    if (!location.hash.startsWith(PREFIX)) return null;
    let bytes = null;
    try {
      bytes = await inflate(fromBase64url(location.hash.slice(PREFIX.length)), LESSON_LIMIT);
    } catch (error) {
      return { message: 'Ссылка на урок повреждена: урок не открыт' };
    }
    if (!bytes) return { message: 'Урок в ссылке слишком велик: урок не открыт' };
    const base = lessonName(bytes);
    let name = base;
    for (let n = 2; ; ++n) {
      const found = FS.analyzePath(FILES + '/' + name);
      if (!found.exists || sameBytes(FS.readFile(FILES + '/' + name), bytes)) break;
      name = base.replace(/\.c$/, '-' + n + '.c');
    }
    const refusal = budget.refusal(FS, FILES, name, bytes.length);
    if (refusal) return { message: refusal };
    FS.writeFile(FILES + '/' + name, bytes);
    return { name };
  }

  // The link for a keystroke file's bytes, or { message } when it would be too long.
  async function linkFor(bytes) {
    const page = new URL(location.href);
    page.search = params.has('flags') ? '?flags=' + encodeURIComponent(params.get('flags')) : '';
    page.hash = '';
    const link = page.href + PREFIX + toBase64url(await deflate(bytes));
    if (link.length > LINK_LIMIT) {
      return { message: 'Урок слишком велик для ссылки (' + Math.ceil(link.length / 1024) +
        ' КБ, а можно не больше ' + LINK_LIMIT / 1024 + ' КБ): передайте файл урока' };
    }
    return { link };
  }

  // The lesson this page plays or records, when its file is there.
  function currentLesson() {
    const named = params.get('play') || params.get('record') || '';
    if (!/^[A-Za-z0-9._-]+$/.test(named) || !window.Module || !Module.FS) return '';
    const found = Module.FS.analyzePath(FILES + '/' + named);
    return found.exists && Module.FS.isFile(found.object.mode) ? named : '';
  }

  function setUp() {
    const box = document.getElementById('share-box');
    const button = document.getElementById('share');
    const shown = document.getElementById('share-link');
    const status = document.getElementById('status');
    if (!box || !button || !shown) return;
    // Offered whenever the page has its lesson's file: at each key wait and at the end.
    new MutationObserver(() => {
      const state = document.body.dataset.state;
      if (state === 'waiting' || state === 'ended') box.hidden = !currentLesson();
    }).observe(document.body, { attributes: true, attributeFilter: ['data-state'] });

    button.addEventListener('click', async () => {
      const name = currentLesson();
      if (!name) return;
      const made = await linkFor(Module.FS.readFile(FILES + '/' + name));
      if (made.message) {
        shown.hidden = true;
        status.textContent = made.message;
        return;
      }
      shown.value = made.link;
      shown.hidden = false;
      shown.focus();
      shown.select();
      status.textContent = 'Ссылка на урок ' + name + ' готова: скопируйте её';
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(made.link).then(
          () => { status.textContent = 'Ссылка на урок ' + name + ' скопирована'; }, () => {});
      }
      if (navigator.share) {
        navigator.share({ title: 'Урок ' + name, url: made.link }).catch(() => {});
      }
    });
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUp);
  else setUp();

  return { storeLinkedLesson, linkFor, LINK_LIMIT };
})();
