#!/bin/sh
# Ctrl+V in the desktop window, as a user meets it on a virtual X display:
# a formula copied as one line is on the clipboard, the expression-value
# tool is opened, Ctrl+V draws the formula and Enter gives its answer.
#   paste_session.sh WORKBENCH OUTPUT_DIR      (run under xvfb-run)
set -u
workbench=$1
out=$2
mkdir -p "$out"
rm -f "$out/paste.grid" "$out/paste.err"
# xclip stays in the background to hand out the selection; its own output
# goes nowhere so that it does not hold the test's pipes open.
printf '%s' '2^10+sqrt(16)/4' | xclip -selection clipboard >/dev/null 2>&1
"$workbench" --dump-grid="$out/paste.grid" --dump-text="$out/paste.text" 1 2>"$out/paste.err" &
pid=$!
fail() { echo "paste session: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
xdotool key --window "$window" space
sleep 0.5
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" ctrl+v
sleep 0.5
xdotool key --window "$window" Return
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing: $(cat "$out/paste.err")"
grep -q "√" "$out/paste.grid" || fail "no root sign was drawn: $(cat "$out/paste.grid")"
grep -q "1025" "$out/paste.grid" || fail "the answer 1025 is not shown: $(cat "$out/paste.grid")"
echo "paste session: the clipboard's formula was drawn and answered"
