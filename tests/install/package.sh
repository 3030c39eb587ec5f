#!/bin/sh
# The Debian package as a school installs it: built by CPack from the build
# tree, unpacked into a temporary root, its program run on one of its
# lessons, in the window too (SDL's offscreen driver: no display needed),
# and its desktop entry, metainfo, man page and the package itself checked
# with Debian's own tools.
#   package.sh BUILD_DIR WORK_DIR
set -eu
build=$(realpath "$1")
work=$(realpath -m "$2")
fail() { echo "package: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work"

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/workbench_*.deb)
dpkg-deb -I "$deb" >"$work/control.txt"
grep -q '^ Depends:.*libsdl2' "$work/control.txt" || fail "the package does not depend on SDL2: $(cat "$work/control.txt")"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/workbench usr/lib/workbench/workbench-sdl.so \
    usr/share/workbench/lessons/lessons.json usr/share/workbench/lessons/lessons.txt usr/share/workbench/lessons/01-expression-value.c \
    usr/share/workbench/lessons/01-expression-value.lesson usr/share/workbench/lessons/01-expression-value.gif \
    usr/share/man/man1/workbench.1.gz \
    usr/share/doc/workbench/copyright usr/share/doc/workbench/changelog.gz \
    usr/share/doc/workbench/guide.md usr/share/doc/workbench/pictures/expression-value.png; do
  [ -f "$root/$file" ] || fail "the package has no $file"
done
desktop=$(ls "$root"/usr/share/applications/*.desktop)
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml)
id=$(basename "$desktop" .desktop)
[ -f "$root/usr/share/icons/hicolor/128x128/apps/$id.png" ] || fail "no icon named $id"
[ "$(basename "$metainfo" .metainfo.xml)" = "$id" ] || fail "the metainfo is not named after $id"

# The start-menu entry opens the window with every tool offered.
grep -qx 'Exec=workbench 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1' "$desktop" || fail "the entry does not offer every tool"
grep -q '^Name\[ru\]=' "$desktop" || fail "the entry has no Russian name"
grep -q '^Categories=.*Education;Math;' "$desktop" || fail "the entry is not in Education and Math"

# The installed program on an installed lesson, from another folder.
cd "$work"
"$root/usr/bin/workbench" --headless --dump-text="$work/lesson.text" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 \
  "*$root/usr/share/workbench/lessons/04-linear-system.c" 2>"$work/lesson.stderr" ||
  fail "the installed program failed on a lesson: $(cat "$work/lesson.stderr")"
[ ! -s "$work/lesson.stderr" ] || fail "the installed program said: $(cat "$work/lesson.stderr")"
grep -q 'Определитель:' "$work/lesson.text" || fail "the lesson did not end on its tool's screen"

# A teacher's lesson text through the installed lesson program gives the
# installed keystroke file; a malformed one is refused with its line.
mkdir -p "$work/teacher"
"$root/usr/bin/workbench-lesson" "$root/usr/share/workbench/lessons/04-linear-system.lesson" \
  "$work/teacher/04-linear-system.c" || fail "the installed lesson program failed"
cmp -s "$work/teacher/04-linear-system.c" "$root/usr/share/workbench/lessons/04-linear-system.c" ||
  fail "the installed lesson program does not give the installed lesson"
printf 'название: x\nописание: y\nклавиши: Ввод\n' >"$work/teacher/bad.lesson"
if "$root/usr/bin/workbench-lesson" "$work/teacher/bad.lesson" "$work/teacher/bad.c" 2>"$work/teacher/bad.err"; then
  fail "the installed lesson program took a malformed lesson"
fi
grep -q 'bad.lesson:3: неизвестная клавиша «Ввод»' "$work/teacher/bad.err" || fail "no line and reason: $(cat "$work/teacher/bad.err")"
man -l "$root/usr/share/man/man1/workbench-lesson.1.gz" 2>/dev/null | grep -q '^NAME' || fail "workbench-lesson has no man page"

# Its help names the installed lessons.
"$root/usr/bin/workbench" --help >"$work/help.txt"
grep -q "^lessons, in $root/usr/share/workbench/lessons, " "$work/help.txt" ||
  fail "the installed program's help does not name its lessons: $(tail -5 "$work/help.txt")"
grep -q '^  04-linear-system.c  *Решение системы линейных уравнений$' "$work/help.txt" ||
  fail "the help does not name a lesson with its title"

# Its window: the module found relative to the installed program.
printf "unsigned char far title[]={\r\n'\375',255,0,0,};" >"$work/title.c"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/bin/workbench" "*$work/title.c" 2>"$work/window.stderr" ||
  fail "the installed program opened no window: $(cat "$work/window.stderr")"

desktop-file-validate "$desktop" || fail "desktop-file-validate: errors"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli: errors"; }
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then cat "$work/lintian.log" >&2; fail "lintian: errors"; fi
grep -q '^[EW]:' "$work/lintian.log" && sed -n 's/^W: /lintian warning: /p' "$work/lintian.log"
man -l "$root/usr/share/man/man1/workbench.1.gz" >"$work/man.txt" 2>"$work/man.stderr" || fail "man -l failed"
grep -q '^NAME' "$work/man.txt" || fail "the man page has no NAME"
grep -q '/usr/share/workbench/lessons' "$work/man.txt" || fail "the man page does not name the lessons' place"
echo "package: $(basename "$deb") checked"
