#!/usr/bin/env bash
# Typing, Alt+L and Alt+R, each taken back in turn, and the file saved again after them.
source "$(dirname "$0")/lib.sh" "$1"

printf 'first\r\nsecond\r\nthird\r\n' > "$WORK/notes.txt"
start_session wup notes.txt
wait_for '^║first'
keys -l "Hi "
wait_for '^║Hi first'
keys Down Home M-l
wait_for '^║third'
keys M-r
wait_for ' c:\\new '
wait_gone '^║Hi first'

# Alt+U brings the file back, with its name; Ctrl+Z the line Alt+L took; Alt+U the typing.
keys M-u
wait_for ' NOTES\.TXT '
expect_row 2 '^║Hi first +║$'
expect_row 3 '^║third +║$'
keys C-z
wait_for '^║second'
expect_row 2 '^║Hi first +║$'
keys M-u
wait_for '^║first +║$'
expect_row 3 '^║second +║$'
expect_row 4 '^║third +║$'
pass "three undos"

# F1 writes the file the document was loaded from.
save_under_its_name
tries=0
until [ "$(od -An -c "$WORK/notes.txt" | tr -s ' ')" = "$(printf 'first\r\nsecond\r\nthird\r\n\x1a' | od -An -c | tr -s ' ')" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "notes.txt holds $(od -An -c "$WORK/notes.txt")"
  sleep 0.1
done
pass "the file saved after the undos"

# Back at the text just saved, Alt+X leaves without the question.
keys M-x
wait_for_prompt
pass "no question at the exit"
