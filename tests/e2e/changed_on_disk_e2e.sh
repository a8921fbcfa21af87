#!/usr/bin/env bash
# Another program changes the file while it is open: F1 asks before overwriting it. Esc
# leaves the file as the other program wrote it; Enter writes the document over it.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Old text\r\n' > "$WORK/notes.txt"

start_session
type_line "wup notes.txt"
wait_for '^║Old text'
keys -l "New "
wait_for '^║New Old text'

printf 'Written elsewhere\r\n' > "$WORK/notes.txt"
keys F1
wait_for 'SAVE AS:'
keys Enter
wait_for 'FILE CHANGED ON DISK'
wait_for '║ Esc-Cancel {12}◄─┘ Save ║'
keys Escape
wait_gone 'FILE CHANGED ON DISK'
wait_gone 'SAVE AS:'
cmp <(printf 'Written elsewhere\r\n') "$WORK/notes.txt" || fail "Esc at the question changed the file"
pass "Esc at the question leaves the file untouched"

# Still modified: Alt+X asks, and Esc there goes back to the text.
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Escape
wait_gone 'CAUTION: SAVE FILE'

keys F1
wait_for 'SAVE AS:'
keys Enter
wait_for 'FILE CHANGED ON DISK'
keys Enter
# The question stands over the title of the save dialog, which closes once the file is written.
wait_gone 'FILE CHANGED ON DISK'
wait_gone 'SAVE AS:'
cmp <(printf 'New Old text\r\n\x1a') "$WORK/notes.txt" || fail "Enter at the question did not write the document"
pass "Enter at the question writes the file"

# Saved as it is now: another F1 asks nothing, and Alt+X leaves without a question.
save_under_its_name
keys M-x
wait_for_prompt
pass "no question once the file is the one saved"
