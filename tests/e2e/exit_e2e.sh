#!/usr/bin/env bash
# Alt+X gives the shell its screen back as it was, with exit code 0; fatal ends give 1.
source "$(dirname "$0")/lib.sh" "$1"

start_session
type_line "echo before-the-editor"
wait_for '^before-the-editor$'
type_line "wup; echo \"exit code \$?\""
wait_for 'Line:'
screen | grep -q 'before-the-editor' && fail "the edit screen is not on the alternate screen"
keys M-x
wait_for '^exit code 0$'
screen | grep -q '^before-the-editor$' || fail "the shell's screen did not come back"
screen | grep -q '^WUP.EXE  Version 1.0$' || fail "the banner is not on the normal screen"
pass "Alt+X"

type_line "wup missing.txt; echo \"exit code \$?\""
wait_for '^exit code 1$'
screen | grep -q '^File not found$' || fail "no File not found message on its own line"
pass "missing file"
