#!/usr/bin/env bash
# Edit a file, save it with F1 under a new name, and print it to a file with F2.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Old text\r\n' > "$WORK/old.txt"
export WUP_PRINTER_FILE="$WORK/printed.bin"

start_session
type_line "WUP_PRINTER=$WUP_PRINTER_FILE wup old.txt"
wait_for '^║Old text'
keys -l "New "
wait_for '^║New Old text'

# F1 shows the name; Backspace it away and type another.
keys F1
wait_for 'SAVE AS:'
wait_for 'FILE: OLD.TXT'
keys Right Right Right Right Right Right Right BSpace BSpace BSpace BSpace BSpace BSpace BSpace
keys -l "new.txt"
keys Enter
wait_gone 'SAVE AS:'
wait_for ' new.txt '
cmp <(printf 'New Old text\r\n\x1a') "$WORK/new.txt" || fail "new.txt does not hold the saved bytes"
cmp <(printf 'Old text\r\n') "$WORK/old.txt" || fail "old.txt was changed"
pass "save under a new name"

keys F2
for _ in $(seq 50); do [ -s "$WORK/printed.bin" ] && break; sleep 0.1; done
cmp <(printf 'New Old text\x0c\x1bE') "$WORK/printed.bin" || fail "the printer got other bytes"
pass "print to a file"

# A directory that does not exist: the field says so and runs again, empty.
keys F1
wait_for 'SAVE AS:'
keys -l "nowhere\\x.txt"
keys Enter
wait_for 'Path Not Found\.\.\.'
wait_gone 'Path Not Found'
keys Escape
wait_gone 'SAVE AS:'
pass "path not found"

# Saved, so Alt+X leaves without asking.
keys M-x
wait_for_prompt
pass "no prompt after saving"

# A printer that cannot be written to shows the printer error.
type_line "WUP_PRINTER=$WORK/no/such/dir/out wup new.txt"
wait_for '^║New Old text'
keys F2
wait_for 'Printer Error\.\.\.'
wait_gone 'Printer Error'
keys M-x
wait_for_prompt
pass "printer error"
