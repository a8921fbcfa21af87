#!/usr/bin/env bash
# What the user is told before the edit screen exists: a terminal type that terminfo does
# not know is named (a known one without colours still gets the display message), and a
# warning about a WUP_* setting stands on the screen long enough to be read before the edit
# screen covers it, and comes again once the editor has ended.
source "$(dirname "$0")/lib.sh" "$1"

# The command typed may take more than one row (a long path to the program): the message is
# found by its text, not by its row.
expect_line() { screen | grep -Eq -- "$1" || fail "no line /$1/"; }

start_session

type_line "TERM=xterm-kitty $WUP; echo \"exit code \$?\""
wait_for '^exit code 1$'
expect_line '^wup: unknown terminal type "xterm-kitty"$'
pass "an unknown terminal type"

clear_screen
type_line "env -u TERM $WUP; echo \"exit code \$?\""
wait_for '^exit code 1$'
expect_line '^wup: unknown terminal type \(TERM is not set\)$'
pass "no terminal type"

clear_screen
type_line "TERM=dumb $WUP; echo \"exit code \$?\""
wait_for 'exit code 1$'
expect_line '^Sorry, need ega\+ monitor\.\.\.'
pass "a terminal without colours"

clear_screen
type_line "WUP_DRIVE_C=$WORK/nowhere $WUP; echo \"exit code \$?\""
warning="^wup: WUP_DRIVE_C=\"$WORK/nowhere\" is not a directory; using /\$"
wait_for "$warning"
started=$(date +%s%N)
screen | grep -q 'Line:' && fail "the edit screen came at once"
wait_for 'Line:'
shown_for=$((($(date +%s%N) - started) / 1000000))
[ "$shown_for" -ge 2000 ] || fail "the warning was shown for only $shown_for ms"
keys M-x
wait_for '^exit code 0$'
[ "$(screen | grep -c -- "$warning")" = 2 ] || fail "the warning is not there twice: before and after"
pass "a warning about a setting, before and after the edit screen ($shown_for ms)"
