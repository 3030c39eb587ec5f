// The lessons that come with the workbench (#lessons): a title and one line
// each, from lessons.json beside the page. A tap plays the lesson with every
// tool offered (the lessons are written for all fifteen); its GIF and the
// guide are links beside the list.
'use strict';

(() => {
  const ALL_TOOLS = '111111111111111';
  const section = document.getElementById('lessons');
  const list = document.getElementById('lesson-list');
  if (!section || !list) return;
  // The guide is published beside the page (scripts/build-web).
  const guide = document.getElementById('guide-link');
  if (guide) guide.href = 'guide.html';

  // The address that plays `file`: the page's own settings (fast) kept, any
  // other run's arguments and a shared lesson left behind.
  function playAddress(file) {
    const here = new URLSearchParams(location.search);
    const next = new URLSearchParams();
    next.set('flags', ALL_TOOLS);
    next.set('play', file);
    if (here.get('fast') === '1') next.set('fast', '1');
    return location.pathname + '?' + next.toString();
  }

  function item(lesson) {
    const li = document.createElement('li');
    const play = document.createElement('button');
    play.type = 'button';
    play.className = 'lesson-play';
    play.dataset.lesson = lesson.file;
    const title = document.createElement('strong');
    title.textContent = lesson.title;
    const line = document.createElement('span');
    line.className = 'lesson-line';
    line.textContent = lesson.description;
    play.append(title, line);
    play.addEventListener('click', () => { location.assign(playAddress(lesson.file)); });
    const gif = document.createElement('a');
    gif.className = 'lesson-gif';
    gif.href = lesson.file.replace(/\.c$/, '.gif');
    gif.download = '';
    gif.textContent = 'GIF';
    gif.setAttribute('aria-label', 'Урок «' + lesson.title + '» в GIF');
    li.append(play, gif);
    return li;
  }

  fetch('lessons.json').then((response) => {
    if (!response.ok) throw new Error(String(response.status));
    return response.json();
  }).then((lessons) => {
    list.replaceChildren(...lessons.map(item));
    section.hidden = false;
  }).catch(() => {
    // A page served without its lessons (a bare build folder) shows none.
    section.hidden = true;
  });
})();
