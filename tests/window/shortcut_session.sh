#!/bin/sh
# The usual shortcuts in the desktop window, on a virtual X display: in the
# expression-value tool's formula, Ctrl+C, Ctrl+X, Ctrl+Z and Ctrl+A type
# nothing (Ctrl+A would be the small 0), Ctrl+K types the root tick, and
# the x typed after them stands right beside it.
#   shortcut_session.sh WORKBENCH OUTPUT_DIR      (run under xvfb-run)
set -u
workbench=$1
out=$2
mkdir -p "$out"
rm -f "$out/shortcuts.grid" "$out/shortcuts.err"
"$workbench" --dump-grid="$out/shortcuts.grid" 1 2>"$out/shortcuts.err" &
pid=$!
fail() { echo "shortcut session: $*" >&2; kill -KILL "$pid" 2>/dev/null; exit 1; }
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared"
sleep 0.5
xdotool key --window "$window" space
sleep 0.5
xdotool key --window "$window" Return
sleep 0.5
xdotool key --window "$window" x ctrl+c ctrl+x ctrl+z ctrl+a ctrl+k Right x
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing: $(cat "$out/shortcuts.err")"
grep -q "x√x" "$out/shortcuts.grid" || fail "not x, the tick and x alone: $(cat "$out/shortcuts.grid")"
echo "shortcut session: the shortcuts typed nothing, Ctrl+K the tick"
