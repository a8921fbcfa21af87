#!/usr/bin/env bash
# The split view: type in the left window, Tab, type in the right window, save each
# document under a new name and leave.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Old text\r\n' > "$WORK/one.txt"

start_session
type_line "wup one.txt"
wait_for '^║Old text'

# Alt+W: the dividers split the window; the right half stays blank.
keys M-w
wait_for '^║Old text +││ +║$'
keys -l "Left "
wait_for '^║Left Old text +││ +║$'
pass "the split view"

# Tab: the second document, 40 empty lines named c:\new2, has the cursor in the right window.
keys Tab
wait_for ' c:\\new2 '
expect_row 23 '^ 80 bytes'
keys -l "Right text"
wait_for '^║Left Old text +││Right text +║$'
pass "typing in the right window"

# F1: the field starts with the document's name; Backspace it away and type another.
save_as() {  # the name shown, the new name
  local shown
  shown="$(printf '%s' "$1" | sed 's/[\\.]/\\&/g')"
  keys F1
  wait_for 'SAVE AS:'
  wait_for "FILE: $shown"
  for _ in $(seq ${#1}); do keys Right; done
  for _ in $(seq ${#1}); do keys BSpace; done
  keys -l "$2"
  keys Enter
  wait_gone 'SAVE AS:'
  wait_for " $2 "
}

save_as 'c:\new2' right.txt
expect_row 2 '^║Left Old text +││Right text +║$'
wait_for '^ 90 bytes'
pass "the right window's document saved under a new name"

keys Tab
wait_for ' ONE\.TXT '
save_as ONE.TXT left.txt
expect_row 2 '^║Left Old text +││Right text +║$'
pass "the left window's document saved under a new name"

# Both are saved: Alt+X leaves without asking.
keys M-x
wait_for_prompt
cmp <(printf 'Left Old text\r\n\x1a') "$WORK/left.txt" || fail "left.txt does not hold the left window's text"
cmp <(printf 'Right text\r\n\x1a') "$WORK/right.txt" || fail "right.txt does not hold the right window's text"
cmp <(printf 'Old text\r\n') "$WORK/one.txt" || fail "one.txt was changed"
[ ! -e "$WORK/new2" ] && [ ! -e "$WORK/NEW2" ] || fail "a file c:\\new2 was left behind"
pass "both files saved, and no prompt at the exit"
