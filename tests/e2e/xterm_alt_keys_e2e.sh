#!/usr/bin/env bash
# Alt keys in a stock xterm, under Xvfb with no window manager and none of the user's X
# resources: xterm sends Alt+letter as an eight-bit character unless asked for ESC first,
# which the editor does. Alt+W and then Alt+X leave the editor, and the file holds no stray
# byte.
source "$(dirname "$0")/lib.sh" "$1"
for program in Xvfb xterm xdotool; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 0; }
done

x_server=""
terminal=""
stop_x() {
  local process
  for process in $terminal $x_server; do kill "$process" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap 'stop_x; cleanup' EXIT

# Waits (at most a minute, for a loaded machine) until the command succeeds.
wait_until() {  # what has failed when it never does, command and its arguments
  local what="$1" tries=0
  shift
  until "$@"; do
    tries=$((tries + 1))
    [ $tries -gt 600 ] && fail "$what"
    sleep 0.1
  done
}

# A display of its own: Xvfb picks a free one and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
x_server=$!
wait_until "Xvfb did not start: $(cat "$WORK/xvfb.log")" grep -q '[0-9]' "$WORK/display"
export DISPLAY=":$(head -n 1 "$WORK/display")"
# The number can come before the server takes a client: xterm would give up at once.
wait_until "Xvfb took no client: $(cat "$WORK/xvfb.log")" eval 'xdotool getdisplaygeometry >/dev/null 2>&1'

printf 'Old text\r\n' >"$WORK/alt.txt"
# The shell in the xterm notes its process, runs the editor and notes how it ended.
env -u XENVIRONMENT -u XUSERFILESEARCHPATH -u XAPPLRESDIR -u XFILESEARCHPATH HOME="$WORK" LANG=C.UTF-8 \
  LC_ALL=C.UTF-8 WUP_DRIVE_C="$WORK" PATH="$BIN:$PATH" \
  xterm -name wup-e2e -title wup-e2e -geometry 80x25 \
  -e sh -c 'cd "$WUP_DRIVE_C" && echo $$ >shell.pid && wup alt.txt; echo $? >status' &
terminal=$!

wait_until "the xterm window did not appear" xdotool search --name '^wup-e2e$' >"$WORK/window"
window="$(head -n 1 "$WORK/window")"
wait_until "the editor did not start" test -s "$WORK/shell.pid"
editor_pid() { pgrep -P "$(cat "$WORK/shell.pid")" -x wup; }
wait_until "the editor did not start" eval 'editor_pid >/dev/null'
tty="$(readlink "/proc/$(editor_pid)/fd/0")"
# The edit screen has taken the terminal once the line feed no longer makes a new line (the
# tty's output modes change just before the editor sends its start).
wait_until "the edit screen did not come" sh -c "stty -F '$tty' -a | grep -qw -- -onlcr"
sleep 0.5  # for xterm to take what the editor sent

xdotool windowfocus "$window"
xdotool key alt+w
xdotool key alt+x
wait_until "the editor did not end after Alt+W and Alt+X" test -s "$WORK/status"
[ "$(cat "$WORK/status")" = 0 ] || fail "the editor ended with exit code $(cat "$WORK/status")"
cmp <(printf 'Old text\r\n') "$WORK/alt.txt" || fail "alt.txt was changed: $(od -c "$WORK/alt.txt")"
pass "Alt+W and Alt+X in a stock xterm"
