#!/usr/bin/env bash
# Starts the desktop program as a user would, on the display this runs on (ctest starts it under
# xvfb-run), with a fresh home and temporary folder: the window "Velmora" must appear within 60 s,
# Ctrl+Q must end the program with status 0, the default output folder and its settings must be
# stored, and the program's private temporary folder must be gone.
#   startup_test.sh PATH/TO/velmora
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" TMPDIR="$work/tmp"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$TMPDIR"

fail() { echo "startup: $*" >&2; exit 1; }

"$program" > "$work/out.log" 2>&1 &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1)
[ -n "$window" ] || { kill "$pid" 2>/dev/null; cat "$work/out.log" >&2; fail "no visible window named Velmora within 60 s"; }
# The window may map before it takes keyboard input: repeat the key until the program is gone.
for attempt in 1 2 3 4 5; do
  xdotool windowfocus --sync "$window" key ctrl+q 2>/dev/null
  for _ in $(seq 1 20); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.25
  done
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "Ctrl+Q did not end the program"
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$work/out.log" >&2; fail "exit status $status"; }

[ -d "$HOME/Documents/Velmora" ] || fail "no $HOME/Documents/Velmora"
conf="$HOME/.config/Velmora/Velmora.conf"
[ -f "$conf" ] || fail "no settings file $conf"
grep -qx "CustomizeOutputDir=$HOME/Documents/Velmora" "$conf" || { cat "$conf" >&2; fail "CustomizeOutputDir not stored"; }
grep -qx "IsCustomizeOutputDir=true" "$conf" || { cat "$conf" >&2; fail "IsCustomizeOutputDir not true"; }
leftovers=$(find "$TMPDIR" -maxdepth 1 -name 'velmora-*')
[ -z "$leftovers" ] || fail "temporary folder left behind: $leftovers"
echo "startup: window shown, quit with status 0, settings stored, temporary folder removed"
