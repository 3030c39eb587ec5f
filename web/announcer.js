// What a screen reader hears: after each key only what changed (a new tool,
// the newly highlighted menu item or answer, the windows just written, each
// by its name such as "Ответ: 5", the message line last), a few short lines
// at most. Screens whose windows have no names (the title, the help texts)
// are heard by their changed text rows. The whole screen stays readable,
// not live, in #screen-text and #screen-grid. It also names the tool in
// use in the page's title and the canvas's label.
'use strict';

(function () {
  const PROGRAM = 'workbench';
  const CHANGED_LINES_LIMIT = 4;  // more changed rows than this: a new screen
  const ANNOUNCEMENT_LIMIT = 240; // characters at one time
  const live = document.getElementById('announcer');
  const canvas = document.getElementById('screen');
  if (!live) return;

  let lastLines = [];
  let lastTool = null;
  let lastHighlighted = '';
  // What was said, for the tests: the last few announcements and the
  // count of every character said since the page opened.
  const KEPT_ANNOUNCEMENTS = 50;
  const announced = { recent: [], characters: 0 };

  // A text row as words: blanks folded, block graphics dropped; rows that
  // hold no letter or digit (frames, the title's block letters) say nothing.
  function spoken(line) {
    const words = line.replace(/[\u2500-\u259F\u25A0-\u25FF]/g, ' ').replace(/\s+/g, ' ').trim();
    return /[\p{L}\p{N}]/u.test(words) ? words : '';
  }

  const MESSAGE_ROW = 24;  // the message line of the tools
  const CHANGED_WINDOWS_LIMIT = 8;  // more changed windows than this: a new screen
  // Windows that only frame the work (captions, the editor's key help, the
  // formula numbers) are not read out when they change.
  const QUIET_WINDOWS = new Set(['title', 'caption', 'upper caption', 'key help', 'formula numbers',
    'upper formula numbers', 'lower formula numbers']);
  const MESSAGE_WINDOW = 'message';

  let lastWindows = new Map();  // window number -> its text
  let lastPlaces = new Map();   // window number -> where it stands and its name
  let openingPlaces = new Map();  // the same when the screen came up

  // The rows that changed, as words, with their row numbers.
  function changedLines(lines) {
    const changed = [];
    for (let row = 0; row < lines.length; ++row) {
      if (lines[row] === lastLines[row]) continue;
      const words = spoken(lines[row]);
      if (words) changed.push({ row, words });
    }
    return changed;
  }

  // The windows of the dump, without the frames it lists after them.
  function windowsOf(list) {
    return list.filter((entry) => typeof entry.number === 'number' && typeof entry.text === 'string');
  }

  // Where a window stands and what it is called.
  function placeOf(w) { return [w.name, w.top, w.left, w.bottom, w.right].join(' '); }

  // A new screen has other windows, or several of them stand elsewhere. One
  // window moved is a bar opened over the screen (a prompt, a caption being
  // typed), which is read out as it stands.
  function movedWindows(windows) {
    if (windows.length !== lastPlaces.size) return null;
    const moved = windows.filter((w) => lastPlaces.get(w.number) !== placeOf(w));
    return moved.length > 1 ? null : moved;
  }

  function windowWords(window) { return spoken(window.text.replace(/\n/g, ' ')); }

  // A window standing elsewhere than when the screen came up is a bar over
  // the screen, no longer what its name says.
  const standsIn = (w) => openingPlaces.get(w.number) !== placeOf(w);
  const quiet = (w) => QUIET_WINDOWS.has(w.name) && !standsIn(w);

  // "Корень 2: -1": the label, the place among windows of its name, the words.
  function saidWithLabel(window, words) {
    if (!window.label || window.name === MESSAGE_WINDOW || standsIn(window)) return words;
    const place = typeof window.index === 'number' ? ' ' + (window.index + 1) : '';
    return window.label + place + ': ' + words;
  }

  // What a screen of named windows says: on a new screen its message (or
  // its title, where it has no message line); otherwise each window just
  // written, by its label, in reading order with the message last.
  function windowParts(windows, newTool) {
    const message = windows.find((w) => w.name === MESSAGE_WINDOW);
    const opening = () => [message ? windowWords(message)
      : spoken(windows.filter((w) => w.name === 'title').map((w) => w.text).join(' '))];
    const moved = movedWindows(windows);
    if (newTool || !moved) {
      openingPlaces = new Map(windows.map((w) => [w.number, placeOf(w)]));
      return opening();
    }
    if (moved.length) return quiet(moved[0]) ? [] : [windowWords(moved[0])];
    const changed = windows.filter((w) => w.text !== lastWindows.get(w.number) && !quiet(w))
      .map((w) => ({ window: w, words: windowWords(w) }))
      .filter((c) => c.words);
    if (changed.length > CHANGED_WINDOWS_LIMIT) return opening();
    const last = changed.filter((c) => c.window.name === MESSAGE_WINDOW);
    return changed.filter((c) => c.window.name !== MESSAGE_WINDOW).concat(last)
      .map((c) => saidWithLabel(c.window, c.words));
  }

  // The rows that changed, at most a few; more of them: a new screen's
  // first line (what to do) and its message line.
  function rowParts(lines) {
    const changed = changedLines(lines);
    if (changed.length <= CHANGED_LINES_LIMIT) return changed.map((line) => line.words);
    const parts = [changed[0].words];
    const last = changed[changed.length - 1];
    if (last.row === MESSAGE_ROW) parts.push(last.words);
    return parts;
  }

  function joined(parts) {
    let text = '';
    for (const part of parts.filter(Boolean)) {
      if (text) text += /[.:!?]$/.test(text) ? ' ' : '. ';
      text += part;
    }
    return text;
  }

  function say(parts) {
    let text = joined(parts);
    if (!text) return;
    if (text.length > ANNOUNCEMENT_LIMIT) text = text.slice(0, ANNOUNCEMENT_LIMIT - 1) + '…';
    // The same words again are still read out: the region is emptied first.
    live.textContent = '';
    requestAnimationFrame(() => { live.textContent = text; });
    announced.recent.push(text);
    if (announced.recent.length > KEPT_ANNOUNCEMENTS) announced.recent.shift();
    announced.characters += text.length;
  }

  function nameTheTool(tool) {
    document.title = tool ? tool + ' — ' + PROGRAM : PROGRAM + ' — математика на уроке';
    if (canvas) canvas.setAttribute('aria-label', 'Экран программы: ' + (tool || 'главное меню'));
  }

  document.addEventListener('workbench-screen', (event) => {
    const { text, tool, highlighted } = event.detail;
    const windows = windowsOf(event.detail.windows || []);
    const lines = text.split('\n');
    const parts = [];
    const newTool = tool !== lastTool;
    if (newTool) {
      nameTheTool(tool);
      if (tool) parts.push(tool);
    }
    if (windows.some((w) => w.label)) parts.push(...windowParts(windows, newTool));
    else parts.push(...rowParts(lines));
    if (highlighted && (highlighted !== lastHighlighted || newTool)) parts.push(highlighted.trim());
    lastLines = lines;
    lastWindows = new Map(windows.map((w) => [w.number, w.text]));
    lastPlaces = new Map(windows.map((w) => [w.number, placeOf(w)]));
    lastTool = tool;
    lastHighlighted = highlighted;
    say(parts);
  });

  nameTheTool('');
  Module.page.announced = announced;
})();
