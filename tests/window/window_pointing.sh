#!/bin/sh
# Pointing in the desktop window, on a virtual X display: two clicks on the
# main menu's third entry open that tool, as Down Down Enter would.
#   window_pointing.sh WORKBENCH OUTPUT_DIR      (run under xvfb-run)
set -u
workbench=$1
out=$2
mkdir -p "$out"
rm -f "$out/pointing.text" "$out/pointing.err"
"$workbench" --dump-text="$out/pointing.text" 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 2>"$out/pointing.err" &
pid=$!
fail() { echo "window pointing: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
xdotool key --window "$window" space
sleep 0.5
# The third entry stands on text row 8 of the 640 x 350 page (pixels 112..125),
# from column 16 on; the page fills the window.
eval "$(xdotool getwindowgeometry --shell "$window")"
x=$((160 * WIDTH / 640))
y=$((119 * HEIGHT / 350))
# Real clicks (XTEST), where the window is on the display.
xdotool mousemove $((X + x)) $((Y + y))
sleep 0.2
xdotool click 1
sleep 0.3
xdotool click 1
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing: $(cat "$out/pointing.err")"
grep -q "ЛЕВАЯ ЧАСТЬ" "$out/pointing.text" || fail "the identity tool's screen was not shown: the clicks did not choose it"
echo "window pointing: two clicks chose the entry"
