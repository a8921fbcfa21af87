#!/usr/bin/env bash
# Typing several lines, moving with the arrow keys, splitting and joining a line.
source "$(dirname "$0")/lib.sh" "$1"

start_session wup
wait_for 'Line:'
keys -l "Hello there"
keys Enter
keys -l "second line"
keys Enter
keys -l "third"
wait_for '^║third'
expect_row 2 '^║Hello there +║$'
expect_row 3 '^║second line +║$'
expect_row 24 '^ Line:  3 '

# Split "Hello there" after "Hello".
keys Up Up Home Right Right Right Right Right Enter
wait_for '^║ there'
expect_row 2 '^║Hello +║$'
expect_row 3 '^║ there +║$'
expect_row 4 '^║second line +║$'
expect_row 24 '^ Line:  2 '

# Join it back: End on the first line, then Delete.
keys Up End Delete
wait_for '^║Hello there +║$'
expect_row 3 '^║second line +║$'

# Overwrite mode replaces instead of inserting.
keys Insert Home
keys -l "J"
wait_for '^║Jello there'

# Right of the end of a line, typing pads with spaces.
keys Down End Right Right
keys -l "!"
wait_for '^║second line  ! +║$'
pass "typing, moving, splitting and joining"

# The document is modified, so Alt+X asks first; Esc goes back to editing.
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Escape
wait_gone 'CAUTION'
expect_row 2 '^║Jello there +║$'

keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
pass "exit prompt"
