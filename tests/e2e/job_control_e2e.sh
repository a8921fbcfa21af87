#!/usr/bin/env bash
# Stopped from outside (SIGTSTP, or SIGSTOP that cannot be caught) and continued with the
# shell's fg, the editor takes its terminal back: its screen repainted, keys read as typed.
source "$(dirname "$0")/lib.sh" "$1"

pane() { tmx display -p -t main "$1"; }
wup_pid() { pgrep -P "$(pane '#{pane_pid}')"; }

start_session
printf 'Old text\r\n' > "$WORK/jobs.txt"
type_line "wup jobs.txt"
wait_for '^║Old text'
keys -l "ab"
wait_for '^║abOld text'

# SIGTSTP: the shell's screen and modes come back before the editor stops.
kill -TSTP "$(wup_pid)"
wait_for 'Stopped'
[ "$(pane '#{alternate_on}')" = 0 ] || fail "SIGTSTP: the edit screen is still shown while the editor is stopped"
type_line fg
wait_for '^║abOld text'
keys -l "cd"
wait_for '^║abcdOld text'
[ "$(pane '#{alternate_on}')" = 1 ] || fail "SIGTSTP: the edit screen did not come back"
pass "SIGTSTP and fg"

# SIGSTOP: the shell writes over the edit screen and sets its own modes; after fg the
# editor repaints and reads its keys as before.
kill -STOP "$(wup_pid)"
wait_for 'Stopped'
type_line fg
wait_gone 'Stopped'
keys -l "ef"
wait_for '^║abcdefOld text'
screen | grep -q '\$' && fail "SIGSTOP: the shell's lines stay on the edit screen"
pass "SIGSTOP and fg"

keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
type_line "stty -a | grep -o -- '-\?icanon' | sed 's/^/modes: /'"
wait_for '^modes: icanon$'
pass "the shell's modes at the end"
