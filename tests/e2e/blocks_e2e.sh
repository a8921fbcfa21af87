#!/usr/bin/env bash
# Mark two lines' columns with Alt+M, copy them, paste them elsewhere with Alt+P and save.
source "$(dirname "$0")/lib.sh" "$1"

printf 'abcdef\r\nghijkl\r\nmnop\r\n' > "$WORK/blk.txt"

start_session
type_line "wup blk.txt"
wait_for '^║abcdef'

# From under "b": two columns, two rows.
keys Right M-m Right Down Enter
wait_for 'SELECT'
wait_for '1\.\) Cut'
wait_for '2\.\) Copy'
keys 2
wait_gone 'SELECT'
expect_row 2 '^║abcdef +║$'
expect_row 3 '^║ghijkl +║$'
pass "copy"

# After "mnop", in insert mode: "bc" goes on that line, "hi" on a new line from the same column.
keys Down Down End M-p
wait_for '^║    hi +║$'
expect_row 4 '^║mnopbc +║$'
wait_for '^ Line:  5 '
pass "paste"

save_under_its_name
cmp <(printf 'abcdef\r\nghijkl\r\nmnopbc\r\n    hi\r\n\x1a') "$WORK/blk.txt" || fail "blk.txt does not hold the pasted text"
pass "save"

keys M-x
wait_for_prompt
pass "exit"
