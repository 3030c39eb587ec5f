// Formulas as one line for the formula editor: the page's formula line
// (#formula-line, Enter draws its text) and a paste over the screen. The
// text goes to the core, which draws it with the editor's own keys, so that
// a recording holds keys only. Loaded after page.js.
'use strict';

(function () {
  const form = document.getElementById('formula-form');
  const line = document.getElementById('formula-line');
  const keyboard = document.getElementById('keyboard');

  // The text stays in the line, to be mended if the core says it cannot
  // be drawn; the keys go back to the screen, where Enter takes the formula.
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (!window.Module || !Module.page) return;
    if (Module.page.enterFormula(line.value)) Module.page.focusScreen();
  });

  // A paste over the screen (the keyboard field, or the page itself) is a
  // formula; a paste into another field stays that field's.
  document.addEventListener('paste', (event) => {
    const target = event.target;
    if (target !== keyboard && target instanceof HTMLElement && target.matches('input, textarea, select')) return;
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    if (window.Module && Module.page) Module.page.enterFormula(text);
  });
})();
