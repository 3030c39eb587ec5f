// The page's side of the browser front end (src/platform/web_platform.cpp
// is the other): the canvas, the keyboard, the bell, the files, and the
// screen's text for screen readers. It sets up Module before workbench.js
// loads.
'use strict';

(function () {
  const WIDTH = 640;
  const HEIGHT = 350;
  // The adapter's power-on palette, as in src/platform/framebuffer.h.
  const EGA_PALETTE = [
    [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170],
    [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
    [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
    [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
  ];
  const FILES = '/files';  // the working folder, kept in IndexedDB
  // Where the lesson export plays the lesson again: in memory only, so that
  // its printouts do not join the page's files.
  const EXPORT_FOLDER = '/lesson-export';
  const EVENT_TEXT_SIZE = 64;
  const BELL_HZ = 800;
  const BELL_SECONDS = 0.1;

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const screenText = document.getElementById('screen-text');
  const screenGrid = document.getElementById('screen-grid');
  const status = document.getElementById('status');
  const fileList = document.getElementById('file-list');
  const noFiles = document.getElementById('no-files');
  const lessonExport = document.getElementById('lesson-export');
  const exportButton = document.getElementById('export-gif');
  const gifScale = document.getElementById('gif-scale');

  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const imageWords = new Uint32Array(image.data.buffer);
  // RGBA bytes in memory order, read as one little-endian word.
  const colourWords = new Uint32Array(EGA_PALETTE.map(
    ([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0));

  let running = false;
  let wakeProgram = null;  // resolves the program's key wait
  let audio = null;
  let bellUntil = 0;
  // For the tests and the README's figures: when the last key came and the
  // canvas was last drawn (performance.now()).
  const timings = { keyAt: 0, drawnAt: 0, titleAt: 0, exportMs: 0 };

  // The program's own messages (a keystroke file that cannot be read) in
  // the page's language: web/page-controls.js translates them.
  function russian(message) {
    return message && Module.controls ? Module.controls.russianMessage(message) : message;
  }

  function setState(state) {
    document.body.dataset.state = state;
  }

  // Only bare names: everything lives in the working folder, and a name
  // with a scheme, a host or a folder in it is refused, never fetched.
  // Letters of any alphabet (a lesson may be named in Russian), digits,
  // dot, hyphen and underscore; never a hidden name.
  const FILE_NAME_LIMIT = 64;
  function fileName(name) {
    const base = name || '';
    return /^[\p{L}\p{N}._-]+$/u.test(base) && !base.startsWith('.') && !base.includes('..') &&
      base.length <= FILE_NAME_LIMIT ? base : '';
  }

  // The tool flags: from the address, or else the page's own choice (#tools).
  function toolFlags() {
    const named = params.get('flags');
    if (named !== null) return named;
    return Module.controls ? Module.controls.storedToolFlags() : '';
  }

  // The workbench's own arguments: the tool flags and the keystroke file.
  function workbenchArguments() {
    const args = [];
    for (const flag of toolFlags().slice(0, 15)) {
      if (flag === '0' || flag === '1') args.push(flag);
    }
    const play = fileName(params.get('play'));
    const record = fileName(params.get('record'));
    if (play) args.push('*' + play);
    else if (record) args.push(record);
    return args;
  }

  function programArguments() {
    return (params.get('fast') === '1' ? ['--fast'] : []).concat(workbenchArguments());
  }

  // A keystroke file named in the address comes from beside the page; when
  // it cannot be fetched, a copy kept from an earlier visit still plays.
  async function fetchPlayFile() {
    const name = fileName(params.get('play'));
    if (!name || params.get('local') === '1') return;
    try {
      const response = await fetch(new URL(encodeURIComponent(name), location.href));
      if (!response.ok) return;
      const bytes = new Uint8Array(await response.arrayBuffer());
      const refusal = window.workbenchFileBudget.refusal(Module.FS, FILES, name, bytes.length);
      if (refusal) {
        console.warn('workbench: ' + refusal);
        return;
      }
      Module.FS.writeFile(FILES + '/' + name, bytes);
    } catch (error) {
      console.warn('workbench: cannot fetch ' + name + ': ' + error);
    }
  }

  function syncFiles(fromStorage) {
    return new Promise((resolve) => {
      Module.FS.syncfs(fromStorage, (error) => {
        if (error) console.warn('workbench: the files are not kept: ' + error);
        resolve();
      });
    });
  }

  let fileUrls = [];
  function listFiles() {
    for (const url of fileUrls) URL.revokeObjectURL(url);
    fileUrls = [];
    fileList.textContent = '';
    const names = Module.FS.readdir(FILES).filter(
      (name) => Module.FS.isFile(Module.FS.stat(FILES + '/' + name).mode)).sort();
    for (const name of names) {
      const bytes = Module.FS.readFile(FILES + '/' + name);
      const type = name.endsWith('.png') ? 'image/png' : 'application/octet-stream';
      const url = URL.createObjectURL(new Blob([bytes], { type }));
      fileUrls.push(url);
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      link.dataset.action = 'download';
      link.title = 'Скачать ' + name;
      item.append(link, ' (' + bytes.length + ' байт) ');
      // Play and delete: web/page-controls.js acts on them.
      const action = (what, label) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.dataset.action = what;
        button.dataset.name = name;
        button.textContent = label;
        button.setAttribute('aria-label', label + ' ' + name);
        return button;
      };
      if (/\.c$/i.test(name)) item.append(action('play', 'Воспроизвести'), ' ');
      item.append(action('delete', 'Удалить'));
      fileList.append(item);
    }
    noFiles.hidden = names.length > 0;
  }

  async function filesChanged() {
    await syncFiles(false);
    listFiles();
  }

  // The keystroke file this run played, when the page still has it.
  function playedLesson() {
    const name = fileName(params.get('play'));
    if (!name) return '';
    const found = Module.FS.analyzePath(FILES + '/' + name);
    return found.exists && Module.FS.isFile(found.object.mode) ? name : '';
  }

  function removeFolder(folder) {
    if (!Module.FS.analyzePath(folder).exists) return;
    for (const name of Module.FS.readdir(folder)) {
      if (name !== '.' && name !== '..') Module.FS.unlink(folder + '/' + name);
    }
    Module.FS.rmdir(folder);
  }

  // The played lesson again, headless on the virtual clock as
  // --export-animation plays it, into a GIF handed over as a download.
  let gifUrl = null;
  async function exportLesson() {
    const lesson = playedLesson();
    if (!lesson) {
      status.textContent = 'Файла клавиш ' + (fileName(params.get('play')) || '') + ' больше нет';
      return;
    }
    const gif = lesson.replace(/\.c$/i, '') + '.gif';
    exportButton.disabled = true;
    status.textContent = 'Урок записывается в GIF…';
    // The message is on the screen before the page is busy.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const FS = Module.FS;
    let written = 0;
    let message = '';
    let bytes = null;
    const started = performance.now();
    try {
      removeFolder(EXPORT_FOLDER);
      FS.mkdir(EXPORT_FOLDER);
      FS.writeFile(EXPORT_FOLDER + '/' + lesson, FS.readFile(FILES + '/' + lesson));
      FS.chdir(EXPORT_FOLDER);
      written = Module.ccall('workbench_export_lesson', 'number', ['string', 'number', 'string'],
        [gif, Number(gifScale.value) || 0, workbenchArguments().join('\n')]);
      message = Module.UTF8ToString(Module._workbench_export_message());
      if (written) bytes = FS.readFile(EXPORT_FOLDER + '/' + gif);
    } catch (error) {
      written = 0;
      message = String(error);
    } finally {
      FS.chdir(FILES);
      try { removeFolder(EXPORT_FOLDER); } catch (error) { /* a later export starts afresh */ }
      exportButton.disabled = false;
    }
    timings.exportMs = performance.now() - started;
    if (!bytes) {
      status.textContent = 'Урок не записан в GIF: ' + (russian(message) || 'ошибка');
      return;
    }
    if (gifUrl) URL.revokeObjectURL(gifUrl);
    gifUrl = URL.createObjectURL(new Blob([bytes], { type: 'image/gif' }));
    const link = document.createElement('a');
    link.href = gifUrl;
    link.download = gif;
    link.textContent = gif;
    // A lesson that stopped halfway is still a whole GIF, up to the stop.
    status.textContent = 'Урок в GIF: ';
    status.append(link, ' (' + bytes.length + ' байт)' + (message ? '. ' + russian(message) : ''));
    link.click();
  }
  exportButton.addEventListener('click', exportLesson);

  // After a playback the lesson can be had as a GIF.
  function offerLessonExport() {
    if (!playedLesson()) return;
    if (!Module._workbench_lesson_export_available()) {
      lessonExport.textContent = 'Запись урока в GIF в этой сборке недоступна.';
    }
    lessonExport.hidden = false;
  }

  // One turn of the browser's event loop; after a frame when the canvas
  // changed, so that the change is on the screen before the program goes on.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => { const next = turns.shift(); if (next) next(); };
  function yieldToBrowser(drawn) {
    return new Promise((resolve) => {
      let done = false;
      const go = () => { if (!done) { done = true; resolve(); } };
      if (drawn) {
        requestAnimationFrame(() => setTimeout(go, 0));
        setTimeout(go, 100);  // a hidden tab has no frames
      } else {
        turns.push(go);
        channel.port2.postMessage(0);
      }
    });
  }

  function startAudio() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    if (!audio) audio = new AudioContext();
    else if (audio.state === 'suspended') audio.resume();
  }

  function bell() {
    if (!audio || audio.state !== 'running') return;
    const now = audio.currentTime;
    if (now < bellUntil) return;  // a run of bells never piles up
    const tone = audio.createOscillator();
    tone.type = 'square';
    tone.frequency.value = BELL_HZ;
    const volume = audio.createGain();
    volume.gain.value = 0.08;
    tone.connect(volume).connect(audio.destination);
    tone.start(now);
    tone.stop(now + BELL_SECONDS);
    bellUntil = now + BELL_SECONDS;
  }

  function keyArrived() {
    timings.keyAt = performance.now();
    if (wakeProgram) {
      const wake = wakeProgram;
      wakeProgram = null;
      setState('running');
      wake();
    }
  }

  function modifiers(event) {
    return (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.shiftKey ? 4 : 0) |
      (event.getModifierState && event.getModifierState('NumLock') ? 8 : 0);
  }

  // The screen takes keys only while it has the focus; the page's controls
  // keep theirs.
  function forAControl(event) {
    return event.target !== keyboard;
  }

  // Keys the browser keeps even over the screen: to the address bar.
  function forTheBrowser(event) {
    const letter = (event.code || '').replace(/^Key/, '');
    return (event.ctrlKey && !event.altKey && letter === 'L') ||
      (event.altKey && !event.ctrlKey && letter === 'D');
  }

  // The one way out of the screen by keys (shown beside it): Ctrl + Down.
  function leavesTheScreen(event) {
    return event.ctrlKey && !event.altKey && !event.shiftKey && event.key === 'ArrowDown';
  }
  function focusTheControls() {
    const first = document.querySelector('#controls button:not([hidden]), #controls input');
    if (first) first.focus();
  }

  document.addEventListener('keydown', (event) => {
    startAudio();
    if (event.target === keyboard && leavesTheScreen(event)) {
      event.preventDefault();
      focusTheControls();
      return;
    }
    if (!running || event.isComposing || event.keyCode === 229 || forAControl(event) ||
        forTheBrowser(event)) return;
    // Ctrl+V is left to the browser: its paste event brings the text (formula-line.js).
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.code === 'KeyV') return;
    Module.stringToUTF8(event.code || '', Module._workbench_event_code(), EVENT_TEXT_SIZE);
    Module.stringToUTF8(event.key || '', Module._workbench_event_key(), EVENT_TEXT_SIZE);
    if (Module._workbench_key_down(modifiers(event))) {
      // F1-F10, Alt with letters and digits and the rest mean nothing else here.
      event.preventDefault();
      keyArrived();
    }
  });
  // Alt alone would move the focus to the browser's menu. Its release ends
  // an Alt + keypad number (the caption key is Alt + 2 5 1).
  document.addEventListener('keyup', (event) => {
    if (!running || event.key !== 'Alt' || forAControl(event)) return;
    event.preventDefault();
    if (Module._workbench_alt_released()) keyArrived();
  });
  // Text without a keydown of its own: an input method, a touch keyboard.
  keyboard.addEventListener('input', () => {
    const text = keyboard.value;
    keyboard.value = '';
    if (!running || !text) return;
    Module.stringToUTF8(text, Module._workbench_typed_text(), Module._workbench_typed_text_size());
    if (Module._workbench_text_typed() > 0) keyArrived();
  });
  const screenBox = document.getElementById('screen-box');
  // A finger on the screen points and does not open the touch keyboard
  // (the key bar's "Клавиатура" does); a mouse gives the screen the keys.
  screenBox.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      event.preventDefault();
      return;
    }
    setTimeout(() => keyboard.focus(), 0);
  });
  // A click or a tap on the screen goes to the workbench as the pixel it
  // hit; the workbench turns it into keys.
  screenBox.addEventListener('click', (event) => {
    if (!running) return;
    const shown = canvas.getBoundingClientRect();
    if (!shown.width || !shown.height) return;
    const x = Math.floor((event.clientX - shown.left) * WIDTH / shown.width);
    const y = Math.floor((event.clientY - shown.top) * HEIGHT / shown.height);
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return;
    if (Module._workbench_pointer(x, y)) keyArrived();
  });

  // In full screen Esc goes to the workbench where the browser lets the
  // page have it (holding Esc still leaves full screen).
  document.getElementById('full-screen').addEventListener('click', () => {
    if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen().then(() => {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
      }).catch(() => {});
    }
    keyboard.focus();
  });
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });

  // A key bar button (web/key-bar.js), by its data-key name.
  function pressKey(name) {
    startAudio();
    if (!running) return false;
    Module.stringToUTF8(name, Module._workbench_event_code(), EVENT_TEXT_SIZE);
    if (!Module._workbench_key_bar_key()) return false;
    keyArrived();
    return true;
  }

  // A local keystroke file is kept with the page's files and played from there.
  document.getElementById('upload').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    const name = file && fileName(file.name);
    if (!name) {
      status.textContent = 'Имя файла: буквы, цифры, точка, дефис, подчёркивание';
      return;
    }
    const refusal = window.workbenchFileBudget.refusal(Module.FS, FILES, name, file.size);
    if (refusal) {
      status.textContent = refusal;
      return;
    }
    Module.FS.writeFile(FILES + '/' + name, new Uint8Array(await file.arrayBuffer()));
    await syncFiles(false);
    const next = new URLSearchParams(params);
    next.delete('record');
    next.set('play', name);
    next.set('local', '1');
    // A lesson being recorded is closed first (web/page-controls.js).
    if (Module.controls) Module.controls.leaveFor(next.toString());
    else location.search = next.toString();
  });

  // A formula as one line, for the formula editor's window (formula-line.js).
  function enterFormula(text) {
    if (!running) return false;
    Module.stringToUTF8(text, Module._workbench_formula_text(), Module._workbench_formula_text_size());
    if (!Module._workbench_formula_entered()) return false;
    keyArrived();
    return true;
  }

  // The screen's windows, as the window dump lists them (empty if unreadable).
  function windowList(json) {
    try {
      const list = JSON.parse(json || '[]');
      return Array.isArray(list) ? list : [];
    } catch (error) {
      return [];
    }
  }

  const page = {
    enterFormula,
    focusScreen: () => keyboard.focus(),
    draw(pixels) {
      const colours = Module.HEAPU8.subarray(pixels, pixels + WIDTH * HEIGHT);
      for (let i = 0; i < colours.length; ++i) imageWords[i] = colourWords[colours[i] & 15];
      context.putImageData(image, 0, 0);
      timings.drawnAt = performance.now();
    },
    showText(text, grid, tool, highlighted, windows) {
      screenText.textContent = text;
      screenGrid.textContent = grid;
      if (!timings.titleAt && text.trim()) timings.titleAt = performance.now();
      // For the page's title and the screen reader's announcements.
      document.dispatchEvent(new CustomEvent('workbench-screen',
        { detail: { text, tool: tool || '', highlighted: highlighted || '', windows: windowList(windows) } }));
    },
    pressKey,
    listFiles,
    filesChanged,
    syncFiles,
    fileName,
    bell,
    waitForKey() {
      return new Promise((resolve) => {
        wakeProgram = resolve;
        setState('waiting');
      });
    },
    yieldToBrowser,
    finish() {
      if (!running) return;
      Module._workbench_finish();
      keyArrived();
    },
    isRunning: () => running,
    ended(exitStatus, message) {
      running = false;
      status.textContent = russian(message) || (exitStatus === 0 ? 'Работа окончена' : 'Ошибка');
      offerLessonExport();
      filesChanged().finally(() => {
        setState('ended');
        document.dispatchEvent(new CustomEvent('workbench-ended', { detail: { exitStatus } }));
      });
    },
    timings,
  };

  window.Module = {
    page,
    noInitialRun: true,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: async () => {
      const FS = Module.FS;
      FS.mkdir(FILES);
      try {
        FS.mount(Module.IDBFS, {}, FILES);
      } catch (error) {
        console.warn('workbench: the files are not kept: ' + error);
      }
      FS.chdir(FILES);
      await syncFiles(true);
      // A lesson that came as a link (web/share.js) plays instead of any named one.
      const linked = await window.workbenchShare.storeLinkedLesson(FS, window.workbenchFileBudget);
      if (linked && linked.name) {
        params.set('play', linked.name);
        params.delete('record');
        await syncFiles(false);
      } else {
        if (linked) params.delete('play');
        await fetchPlayFile();
      }
      listFiles();
      // A recording under a name already taken is not started: the page
      // offers to play it or to record under another name.
      if (Module.controls && !Module.controls.mayStart(params)) {
        setState('ended');
        return;
      }
      running = true;
      const named = params.get('play') ?? params.get('record');
      status.textContent = linked && linked.message ? linked.message : named !== null && !fileName(named)
        ? 'Файл клавиш ' + named + ' не открыт: нужно одно имя файла без адреса и папок ' +
          '(буквы, цифры, точка, дефис, подчёркивание)' : window.workbenchFileBudget.overBudget(FS, FILES);
      setState('running');
      keyboard.focus();
      Module.callMain(programArguments());
    },
  };
})();
