#!/usr/bin/env bash
# On the edit screen, Esc and then a letter are Alt and that letter however long apart: here
# two seconds, far past the wait that tells a lone Esc from an Alt key's ESC. In a dialog Esc
# keeps its meaning, and the letter after it is typed.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Old text\r\n' >"$WORK/esc.txt"
start_session "wup esc.txt"
wait_for '^║Old text'

keys Escape
sleep 2
keys w
wait_for '^║Old text +││ +║$'
pass "Esc, two seconds, w: the split view"

keys Escape
sleep 2
keys w
wait_for '^║Old text +║$'
pass "Esc, two seconds, w again: the split view closed"

keys F8
wait_for 'LOAD:'
keys Escape
wait_gone 'LOAD:'
keys -l "q"
wait_for '^║qOld text +║$'
pass "Esc closes a dialog, and the letter after it is typed"

keys Escape
sleep 2
keys x
wait_for 'CAUTION: SAVE FILE'
keys Escape
wait_gone 'CAUTION: SAVE FILE'
keys Escape
sleep 2
keys X
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
cmp <(printf 'Old text\r\n') "$WORK/esc.txt" || fail "esc.txt was changed"
pass "Esc, two seconds, x and X: the exit"
