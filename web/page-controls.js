// The page's controls, so that nobody edits the address: the tools to
// offer, a fresh start, recording a lesson under a name, ending the program
// cleanly, and playing or deleting the stored files. Every line it shows is
// in Russian; so are the program's own messages it passes on.
'use strict';

(function () {
  // The main menu's entries in table order, as the tool flags count them.
  const TOOL_TITLES = [
    'Вычисление значения выражения', 'Квадратный трехчлен', 'Проверка тождественности выражений',
    'Решение системы лин. уравнений', 'Построение графиков функций', 'Нахождение предела',
    'Проверка нахождения производной', 'Нули и разрывы функции', 'Интерполяция',
    'Метод наименьших квадратов', 'Нахождение определенного интеграла',
    'Решение системы диф. уравнений', 'Гармонический анализ', 'Статистика', 'Конец работы',
  ];
  const TOOLS_KEY = 'workbench-tools';
  const FILES = '/files';

  const params = new URLSearchParams(location.search);
  const status = document.getElementById('status');
  const tools = document.getElementById('tools');
  const restart = document.getElementById('restart');
  const record = document.getElementById('record');
  const finish = document.getElementById('finish');
  const recordForm = document.getElementById('record-form');
  const recordName = document.getElementById('record-name');
  const recordCancel = document.getElementById('record-cancel');
  const taken = document.getElementById('name-taken');
  const takenText = document.getElementById('name-taken-text');
  const fileList = document.getElementById('file-list');

  function say(text) {
    status.textContent = text;
  }

  // ---- The tools to offer ----
  function readStoredFlags() {
    let stored = null;
    try { stored = localStorage.getItem(TOOLS_KEY); } catch (error) { /* storage off: all tools */ }
    return stored && /^[01]{15}$/.test(stored) ? stored : '1'.repeat(TOOL_TITLES.length);
  }
  function storeFlags(flags) {
    try {
      localStorage.setItem(TOOLS_KEY, flags);
      return true;
    } catch (error) {
      return false;
    }
  }
  const legend = document.createElement('legend');
  legend.textContent = 'Инструменты в меню';
  tools.append(legend);
  const initial = readStoredFlags();
  TOOL_TITLES.forEach((title, index) => {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = String(index);
    box.checked = initial[index] === '1';
    label.append(box, ' ' + title);
    tools.append(label);
  });
  const toolsNote = document.createElement('p');
  toolsNote.className = 'note';
  toolsNote.textContent = params.get('flags') !== null
    ? 'Сейчас инструменты заданы адресом страницы; этот выбор действует без него.'
    : 'Выбор сохраняется в браузере и действует со следующего начала работы.';
  tools.append(toolsNote);
  tools.addEventListener('change', () => {
    const flags = [...tools.querySelectorAll('input[type=checkbox]')].map((box) => (box.checked ? '1' : '0')).join('');
    say(storeFlags(flags)
      ? 'Выбор инструментов сохранён: он действует после «Начать заново».'
      : 'Браузер не даёт сохранить выбор инструментов.');
  });

  // ---- Starting afresh, recording, finishing ----
  // The address of a fresh run: the tools as now, no keystroke file.
  function freshSearch(extra) {
    const next = new URLSearchParams();
    for (const kept of ['flags', 'fast']) if (params.has(kept)) next.set(kept, params.get(kept));
    for (const [name, value] of Object.entries(extra || {})) next.set(name, value);
    return next.toString();
  }
  function navigate(search) {
    if (location.search.replace(/^\?/, '') === search) location.reload();
    else location.search = search;
  }
  // A lesson being recorded is closed whole first, as "Закончить" does.
  const FINISH_WAIT_MS = 3000;
  function go(search) {
    if (!Module.page.isRunning() || !Module.page.fileName(params.get('record') || '')) {
      navigate(search);
      return;
    }
    say('Запись урока заканчивается…');
    const timer = setTimeout(() => navigate(search), FINISH_WAIT_MS);
    document.addEventListener('workbench-ended', () => {
      clearTimeout(timer);
      navigate(search);
    }, { once: true });
    Module.page.finish();
  }
  restart.addEventListener('click', () => go(freshSearch()));

  function stored(name) {
    try {
      const found = Module.FS.analyzePath(FILES + '/' + name);
      return found.exists && Module.FS.isFile(found.object.mode);
    } catch (error) {
      return false;
    }
  }

  // A lesson's name as typed: ".c" added when it has no extension.
  function lessonName(typed) {
    const name = typed.trim();
    return !name || /\.[^.]+$/.test(name) ? name : name + '.c';
  }
  record.addEventListener('click', () => {
    taken.hidden = true;
    recordForm.hidden = false;
    recordName.focus();
  });
  recordCancel.addEventListener('click', () => {
    recordForm.hidden = true;
    record.focus();
  });
  recordForm.addEventListener('submit', (event) => {
    event.preventDefault();
    const name = Module.page.fileName(lessonName(recordName.value));
    if (!name) {
      say('Имя урока: буквы (можно русские), цифры, точка, дефис, подчёркивание; без пробелов, до 64 знаков.');
      recordName.focus();
      return;
    }
    if (stored(name)) {
      offerTakenName(name);
      return;
    }
    go(freshSearch({ record: name }));
  });

  // A name already taken: play that lesson, or record under another name.
  let takenName = '';
  function offerTakenName(name) {
    takenName = name;
    recordForm.hidden = true;
    takenText.textContent = 'Урок «' + name + '» уже записан. Записать поверх него нельзя.';
    taken.hidden = false;
    say('Имя «' + name + '» уже занято.');
    taken.querySelector('[data-action="play-taken"]').focus();
  }
  taken.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    if (button.dataset.action === 'play-taken') go(freshSearch({ play: takenName, local: '1' }));
    if (button.dataset.action === 'rename') {
      taken.hidden = true;
      recordForm.hidden = false;
      recordName.value = '';
      recordName.focus();
    }
  });

  finish.addEventListener('click', () => {
    Module.page.finish();
  });

  // After the end the way back is in front.
  document.addEventListener('workbench-ended', () => {
    finish.hidden = true;
    restart.classList.add('after-end');
    if (taken.hidden && recordForm.hidden) restart.focus();
  });

  // ---- The stored files ----
  fileList.addEventListener('click', async (event) => {
    const button = event.target.closest('button[data-action]');
    if (!button) return;
    const name = Module.page.fileName(button.dataset.name);
    if (!name) return;
    if (button.dataset.action === 'play') go(freshSearch({ play: name, local: '1' }));
    if (button.dataset.action === 'delete') {
      if (Module.page.isRunning() && params.get('record') === name) {
        say('Урок «' + name + '» сейчас записывается: сначала нажмите «Закончить».');
        return;
      }
      try {
        Module.FS.unlink(FILES + '/' + name);
      } catch (error) {
        say('Файл «' + name + '» не удалён.');
        return;
      }
      await Module.page.syncFiles(false);
      Module.page.listFiles();
      say('Файл «' + name + '» удалён.');
      const next = fileList.querySelector('button[data-action]');
      (next || document.getElementById('upload')).focus();
    }
  });

  // ---- The program's messages in Russian ----
  // The reasons the program gives, and the C library's, in the page's words.
  const REASONS = [
    [/^no keystroke array starts in its first 64 KiB$/, 'в первых 64 КБ не начинается массив клавиш'],
    [/^no value in 64 KiB$/, '64 КБ без единого значения'],
    [/^a character literal cut short$/, 'символ в кавычках оборван'],
    [/^a number without its comma$/, 'число без запятой после него'],
    [/^a number above 255$/, 'число больше 255'],
    [/^No such file or directory$/, 'такого файла нет'],
    [/^Is a directory$/, 'это папка'],
    [/^Permission denied$/, 'нет доступа'],
    [/^No space left on device$/, 'нет места'],
    [/^the file cannot be opened$/, 'файл не открывается'],
    [/^the header cannot be written$/, 'заголовок не записывается'],
    [/^write error$/, 'ошибка записи'],
  ];
  function reason(text) {
    for (const [pattern, russian] of REASONS) if (pattern.test(text)) return russian;
    return text;
  }
  // One statement of a message; a message may join several with "; ".
  const STATEMENTS = [
    [/^(.*), line (\d+): (.*)$/, (p) => 'Урок прерван: ' + p[1] + ', строка ' + p[2] + ': ' + reason(p[3])],
    [/^the playback ends$/, () => ''],
    [/^cannot open (.*?): (.*)$/, (p) => 'Файл ' + p[1] + ' не открывается: ' + reason(p[2])],
    [/^cannot create (.*?): (.*)$/, (p) => 'Файл ' + p[1] + ' не создаётся: ' + reason(p[2])],
    [/^cannot write (.*?): (.*)$/, (p) => 'Файл ' + p[1] + ' не записывается: ' + reason(p[2])],
    [/^(.*) exists and is not recorded over/, (p) => 'Урок ' + p[1] + ' уже есть, записать поверх него нельзя'],
    [/^the lesson export is not part of this build$/, () => 'Запись урока в GIF в этой сборке недоступна'],
    [/^internal error: (.*)$/, (p) => 'Внутренняя ошибка программы: ' + p[1]],
  ];
  function statement(text) {
    for (const [pattern, russian] of STATEMENTS) {
      const parts = pattern.exec(text);
      if (parts) return russian(parts);
    }
    return /[A-Za-z]{3}/.test(text) && !/[А-Яа-яЁё]/.test(text) ? 'Ошибка: ' + text : text;
  }
  function russianMessage(message) {
    return message.split('; ').map(statement).filter(Boolean).join('; ');
  }

  // ---- Before the program starts ----
  function mayStart(search) {
    const name = Module.page.fileName(search.get('record'));
    if (name && search.get('play') === null && stored(name)) {
      // No run, so the choice stands where the screen would be.
      taken.classList.add('over-screen');
      document.getElementById('screen-box').append(taken);
      offerTakenName(name);
      return false;
    }
    finish.hidden = false;
    return true;
  }

  // Opened from a file the browser will not run the program.
  if (location.protocol === 'file:') {
    document.body.dataset.state = 'unserved';
    say('Страницу нужно открыть через веб-сервер, а не как файл. В папке программы запустите ' +
      'scripts/serve-web и откройте в браузере адрес, который он покажет (http://127.0.0.1:8080/).');
  }

  Module.controls = {
    storedToolFlags: readStoredFlags,
    leaveFor: go,
    mayStart,
    russianMessage,
  };
})();
