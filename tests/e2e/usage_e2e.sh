#!/usr/bin/env bash
# wup /? writes the usage text on the normal screen and ends with code 0.
source "$(dirname "$0")/lib.sh" "$1"

start_session
type_line "wup /?; echo \"exit code \$?\""
wait_for '^exit code 0$'
screen | grep -q '^USAGE: WUP \[filename\] \[/nem\] \[/p(xx)\] \[/c(abcdefghijklm)\]' || fail "no usage line"
screen | grep -q '^ a - blue on black         │   g - bright green on black' || fail "the table is not drawn with │"
screen | grep -q '^ ────────────   Valid inputs for color: ──────────────────' || fail "no ─ line"
screen | grep -q 'WUP.EXE' && fail "the banner was written"
clear_screen
type_line "wup --help >/dev/null; echo \"help code \$?\""
wait_for '^help code 0$'
pass "usage"
