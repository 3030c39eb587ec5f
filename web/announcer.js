// What a screen reader hears: after each key only what changed (a new tool,
// the newly highlighted menu item or answer, the text rows just written,
// such as the message line and the answers), a few short lines at most. The
// whole screen stays readable, not live, in #screen-text and #screen-grid.
// It also names the tool in use in the page's title and the canvas's label.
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
    const lines = text.split('\n');
    const parts = [];
    const newTool = tool !== lastTool;
    if (newTool) {
      nameTheTool(tool);
      if (tool) parts.push(tool);
    }
    const changed = changedLines(lines);
    if (changed.length <= CHANGED_LINES_LIMIT) {
      parts.push(...changed.map((line) => line.words));
    } else {
      // A new screen: its first line (what to do) and the message line.
      parts.push(changed[0].words);
      const last = changed[changed.length - 1];
      if (last.row === MESSAGE_ROW) parts.push(last.words);
    }
    if (highlighted && (highlighted !== lastHighlighted || newTool)) parts.push(highlighted.trim());
    lastLines = lines;
    lastTool = tool;
    lastHighlighted = highlighted;
    say(parts);
  });

  nameTheTool('');
  Module.page.announced = announced;
})();
