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

  function setState(state) {
    document.body.dataset.state = state;
  }

  // Only bare names: everything lives in the working folder, and a name
  // with a scheme, a host or a folder in it is refused, never fetched.
  function fileName(name) {
    const base = name || '';
    return /^[A-Za-z0-9._-]+$/.test(base) && !base.startsWith('.') && !base.includes('..') ? base : '';
  }

  // The workbench's own arguments: the tool flags and the keystroke file.
  function workbenchArguments() {
    const args = [];
    for (const flag of (params.get('flags') || '').slice(0, 15)) {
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
      item.append(link, ' (' + bytes.length + ' байт)');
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
      status.textContent = 'Урок не записан в GIF: ' + (message || 'ошибка');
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
    status.append(link, ' (' + bytes.length + ' байт)' + (message ? '. Урок прерван: ' + message : ''));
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

  // The page's own controls keep their keys.
  function forAControl(event) {
    const target = event.target;
    return target !== keyboard && target instanceof HTMLElement &&
      target.matches('button, input, a, select, label');
  }

  document.addEventListener('keydown', (event) => {
    startAudio();
    if (!running || event.isComposing || event.keyCode === 229 || forAControl(event)) return;
    Module.stringToUTF8(event.code || '', Module._workbench_event_code(), EVENT_TEXT_SIZE);
    Module.stringToUTF8(event.key || '', Module._workbench_event_key(), EVENT_TEXT_SIZE);
    if (Module._workbench_key_down(modifiers(event))) {
      // F1-F10, Alt with letters and digits and the rest mean nothing else here.
      event.preventDefault();
      keyArrived();
    }
  });
  // Alt alone would move the focus to the browser's menu.
  document.addEventListener('keyup', (event) => {
    if (running && event.key === 'Alt' && !forAControl(event)) event.preventDefault();
  });
  // Text without a keydown of its own: an input method, a touch keyboard.
  keyboard.addEventListener('input', () => {
    const text = keyboard.value;
    keyboard.value = '';
    if (!running || !text) return;
    Module.stringToUTF8(text, Module._workbench_typed_text(), Module._workbench_typed_text_size());
    if (Module._workbench_text_typed() > 0) keyArrived();
  });
  document.getElementById('screen-box').addEventListener('pointerdown', () => {
    setTimeout(() => keyboard.focus(), 0);
  });

  document.getElementById('full-screen').addEventListener('click', () => {
    const box = document.getElementById('screen-box');
    if (box.requestFullscreen) box.requestFullscreen().catch(() => {});
    keyboard.focus();
  });

  // A local keystroke file is kept with the page's files and played from there.
  document.getElementById('upload').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    const name = file && fileName(file.name);
    if (!name) {
      status.textContent = 'Имя файла: латинские буквы, цифры, точка, дефис, подчёркивание';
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
    location.search = next.toString();
  });

  const page = {
    draw(pixels) {
      const colours = Module.HEAPU8.subarray(pixels, pixels + WIDTH * HEIGHT);
      for (let i = 0; i < colours.length; ++i) imageWords[i] = colourWords[colours[i] & 15];
      context.putImageData(image, 0, 0);
      timings.drawnAt = performance.now();
    },
    showText(text, grid) {
      screenText.textContent = text;
      screenGrid.textContent = grid;
      if (!timings.titleAt && text.trim()) timings.titleAt = performance.now();
    },
    bell,
    waitForKey() {
      return new Promise((resolve) => {
        wakeProgram = resolve;
        setState('waiting');
      });
    },
    yieldToBrowser,
    filesChanged,
    ended(exitStatus, message) {
      running = false;
      status.textContent = message || (exitStatus === 0 ? 'Работа окончена' : 'Ошибка');
      offerLessonExport();
      filesChanged().finally(() => setState('ended'));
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
      running = true;
      const named = params.get('play') ?? params.get('record');
      status.textContent = linked && linked.message ? linked.message : named !== null && !fileName(named)
        ? 'Файл клавиш ' + named + ' не открыт: нужно одно имя файла без адреса и папок ' +
          '(латинские буквы, цифры, точка, дефис, подчёркивание)' : '';
      setState('running');
      keyboard.focus();
      Module.callMain(programArguments());
    },
  };
})();
