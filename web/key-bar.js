// The key bar: buttons for the keys a touch keyboard lacks or a browser
// keeps for itself, grouped as the key help lists them. A tap gives the
// same bytes as the key (src/platform/key_bar_keys.cpp), so a recording
// made with it plays anywhere. Letters and digits come from the device's
// own keyboard through the screen's text field.
'use strict';

(function () {
  // [data-key, label, tooltip]: the tooltips are the key help's own words.
  const GROUPS = [
    ['Движение', [
      ['Up', '↑', 'вверх'], ['Down', '↓', 'вниз'], ['Left', '←', 'влево'], ['Right', '→', 'вправо'],
      ['Tab', 'Tab', 'следующее поле'], ['ShiftTab', '⇧Tab', 'предыдущее поле'],
      ['Enter', 'Enter', 'ввод формулы'], ['Esc', 'Esc', 'выход в меню'],
    ]],
    ['Правка', [
      ['BkSp', '⌫', 'удалить предыд. символ'], ['Del', 'Del', 'удалить столбец'],
      ['Ins', 'Ins', 'вставить столбец'], ['F3', 'F3', 'вставить строку'], ['F4', 'F4', 'удалить строку'],
      ['F5', 'F5', 'очистить окно'], ['F6', 'F6', 'удалить остаток формулы'],
    ]],
    ['Маленькие цифры', ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0'].map(
      (digit) => ['Alt' + digit, digit, 'маленькая цифра ' + digit + ' (Alt ' + digit + ')'])],
    ['Знаки', [
      ['_', '—', 'рисование дроби и корня'], ['AltK', '√', 'символ корня'],
      ['|', '|', 'знак модуля'], ['~', '∞', 'символ бесконечности'],
      ['p', 'π', 'константа "пи"'], ['e', 'e', 'константа "е"'],
    ]],
    ['Формулы', [
      ['F1', 'F1', 'прочитать формулу'], ['F2', 'F2', 'записать формулу'],
      ['F10', 'F10', 'копия экрана на принтер'], ['Caption', 'Титр', 'титр в запись урока (Alt 251)'],
    ]],
  ];

  const bar = document.getElementById('key-bar');
  const toggle = document.getElementById('key-bar-toggle');
  const keyboard = document.getElementById('keyboard');
  if (!bar || !toggle) return;

  for (const [title, keys] of GROUPS) {
    const group = document.createElement('div');
    group.className = 'key-group';
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', title);
    const caption = document.createElement('span');
    caption.className = 'key-group-title';
    caption.textContent = title;
    caption.setAttribute('aria-hidden', 'true');
    group.append(caption);
    for (const [name, label, tip] of keys) {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.key = name;
      button.textContent = label;
      button.title = tip;
      button.setAttribute('aria-label', label === tip ? tip : label + ': ' + tip);
      group.append(button);
    }
    bar.append(group);
  }
  const typing = document.createElement('div');
  typing.className = 'key-group';
  const open = document.createElement('button');
  open.type = 'button';
  open.id = 'open-keyboard';
  open.textContent = 'Клавиатура';
  open.title = 'буквы и цифры с клавиатуры устройства';
  typing.append(open);
  bar.append(typing);

  // A button does not take the focus from the screen: the screen goes on
  // getting the device's keys, and a touch keyboard stays open.
  bar.addEventListener('pointerdown', (event) => {
    if (event.target.closest('button')) event.preventDefault();
  });
  bar.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    if (button === open) {
      keyboard.focus();
      return;
    }
    if (button.dataset.key) Module.page.pressKey(button.dataset.key);
  });

  function show(shown) {
    bar.hidden = !shown;
    toggle.setAttribute('aria-expanded', String(shown));
    toggle.textContent = shown ? 'Скрыть кнопки клавиш' : 'Кнопки клавиш';
  }
  // Shown at first where the pointer is a finger.
  const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  show(coarse);
  toggle.addEventListener('click', () => show(bar.hidden));
})();
