#!/usr/bin/env bash
# F8 loads a file by a typed name, and through the file picker with the arrow keys.
source "$(dirname "$0")/lib.sh" "$1"

printf 'First file\r\n' > "$WORK/first.txt"
mkdir "$WORK/docs"
printf 'Alpha text\r\n' > "$WORK/docs/alpha.txt"
printf 'Beta text\r\n' > "$WORK/docs/beta.txt"
printf 'Gamma text\r\n' > "$WORK/docs/gamma.txt"

start_session wup
wait_for 'Line:'
keys F8
wait_for 'LOAD:'
expect_row 14 'Esc-Cancel +◄─┘ Load'
keys -l "first.txt"
keys Enter
wait_for '^║First file'
expect_row 22 ' FIRST.TXT '
pass "typed name"

# A directory opens the picker on DOCS\*.*; Down twice chooses GAMMA.TXT.
keys F8
wait_for 'LOAD:'
keys -l "docs"
keys Enter
wait_for 'ALPHA.TXT'
screen | grep -q 'BETA.TXT' || fail "the picker does not list BETA.TXT"
keys Down Down Enter
wait_for '^║Gamma text'
expect_row 22 ' DOCS\\GAMMA.TXT '
pass "file picker"

# F8 and Esc change nothing.
keys F8
wait_for 'LOAD:'
keys Escape
wait_gone 'LOAD:'
expect_row 2 '^║Gamma text'
keys M-x
wait_for_prompt
pass "cancelled load"
