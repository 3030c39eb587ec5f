// How much the page keeps of its own: all its stored files together stay
// within a budget, since the browser loads every one of them on every visit.
// A file that would go over what is left is refused with a message.
'use strict';

window.workbenchFileBudget = (function () {
  const BUDGET_BYTES = 20 * 1024 * 1024;

  function megabytes(bytes) {
    return (bytes / (1024 * 1024)).toFixed(1).replace('.', ',') + ' МБ';
  }

  // The bytes the files in `folder` take, leaving out `except` (a file about
  // to be replaced).
  function used(FS, folder, except) {
    let total = 0;
    for (const name of FS.readdir(folder)) {
      if (name === except) continue;
      const status = FS.stat(folder + '/' + name);
      if (FS.isFile(status.mode)) total += status.size;
    }
    return total;
  }

  // Why a file of `size` bytes named `name` cannot be kept, or '' when it can.
  function refusal(FS, folder, name, size) {
    const left = Math.max(0, BUDGET_BYTES - used(FS, folder, name));
    if (size <= left) return '';
    return 'Файл ' + name + ' не сохранён: он занимает ' + megabytes(size) + ', а свободно ' +
      megabytes(left) + ' из ' + megabytes(BUDGET_BYTES) + '. Удалите ненужные файлы.';
  }

  // Files kept before there was a budget may already be over it: the page
  // says so at every visit until some are deleted. '' when within it.
  function overBudget(FS, folder) {
    const total = used(FS, folder, '');
    if (total <= BUDGET_BYTES) return '';
    return 'Файлы страницы занимают ' + megabytes(total) + ', больше ' + megabytes(BUDGET_BYTES) +
      ': удалите ненужные, иначе новые не сохранятся.';
  }

  return { BUDGET_BYTES, used, refusal, overBudget };
})();
