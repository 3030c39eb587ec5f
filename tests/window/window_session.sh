#!/bin/sh
# The desktop window as a user meets it, on a virtual X display of a school
# laptop's 1366 x 768: the module loads, the window is as large as the screen
# allows at 4:3, keys typed into the window reach the workbench (the title,
# then the third tool opened from the main menu), the title bar names the
# tool, F11 and Alt+Enter put the window on the whole screen and back, and
# closing the window ends the program cleanly with its dumps written.
#   window_session.sh WORKBENCH OUTPUT_DIR
#       (run under xvfb-run -s "-screen 0 1366x768x24")
set -u
workbench=$1
out=$2
mkdir -p "$out"
rm -f "$out/window.text" "$out/window.err"
# Full screen is the window manager's to give: a small one on the display.
wm=""
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
"$workbench" --dump-text="$out/window.text" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2>"$out/window.err" &
pid=$!
fail() { echo "window session: $*" >&2; kill -KILL "$pid" 2>/dev/null; [ -z "$wm" ] || kill "$wm"; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
size() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
[ "$(size)" = "970x728" ] || fail "the window is $(size), not the 970x728 that fits 1366 x 768 at 4:3"
xdotool key --window "$window" space
sleep 0.5
xdotool key --window "$window" Down Down Return
sleep 1
title=$(xdotool getwindowname "$window")
case "$title" in
  "Проверка тождественности выражений"*workbench) ;;
  *) fail "the title bar says \"$title\", not the tool's name" ;;
esac
if [ -n "$wm" ]; then
  xdotool key --window "$window" F11
  sleep 1
  [ "$(size)" = "1366x768" ] || fail "F11 left the window at $(size), not the whole screen"
  xdotool key --window "$window" F11
  sleep 1
  [ "$(size)" = "970x728" ] || fail "the second F11 left the window at $(size)"
  xdotool key --window "$window" alt+Return
  sleep 1
  [ "$(size)" = "1366x768" ] || fail "Alt+Enter left the window at $(size), not the whole screen"
  xdotool key --window "$window" alt+Return
  sleep 1
else
  echo "window session: no window manager (openbox), so full screen is not tried"
fi
# A close request: SDL takes SIGTERM as the user closing the window.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing: $(cat "$out/window.err")"
[ ! -s "$out/window.err" ] || fail "it said: $(cat "$out/window.err")"
grep -q "ЛЕВАЯ ЧАСТЬ" "$out/window.text" || fail "the identity tool's screen was not shown: keys did not arrive"
[ -z "$wm" ] || kill "$wm"
echo "window session: keys arrived, closed cleanly"
