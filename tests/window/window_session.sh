#!/bin/sh
# The desktop window as a user meets it, on a virtual X display: the module
# loads, keys typed into the window reach the workbench (the title, then the
# third tool opened from the main menu), and closing the window ends the
# program cleanly with its dumps written.
#   window_session.sh WORKBENCH OUTPUT_DIR      (run under xvfb-run)
set -u
workbench=$1
out=$2
mkdir -p "$out"
rm -f "$out/window.text" "$out/window.err"
"$workbench" --dump-text="$out/window.text" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2>"$out/window.err" &
pid=$!
fail() { echo "window session: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
xdotool key --window "$window" space
sleep 0.5
xdotool key --window "$window" Down Down Return
sleep 1
# A close request: SDL takes SIGTERM as the user closing the window.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing: $(cat "$out/window.err")"
[ ! -s "$out/window.err" ] || fail "it said: $(cat "$out/window.err")"
grep -q "ЛЕВАЯ ЧАСТЬ" "$out/window.text" || fail "the identity tool's screen was not shown: keys did not arrive"
echo "window session: keys arrived, closed cleanly"
