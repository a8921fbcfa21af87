#!/usr/bin/env bash
# F10 works out an expression in the calculator panel; Ctrl+F1 shows the help file that
# `cmake --install` put beside the installed program, found from the program's own place
# without WUPHLP, as the built program finds the build's. Both give the edit screen back.
source "$(dirname "$0")/lib.sh" "$1"

# The build tree the tested program was built in: its program lies in src/.
BUILD="$(cd "$(dirname "$WUP")/.." && pwd)"
[ -f "$BUILD/CMakeCache.txt" ] || fail "no build tree above $WUP"
cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null || fail "cmake --install failed"
[ -f "$WORK/prefix/share/wup/wup.hlp" ] || fail "the help file was not installed"
printf 'Some text\r\n' > "$WORK/notes.txt"

edit_screen_rows() {
  printf '%s\n' \
    '1 ^╔╤╤╤╤╤╤╤╤╤1╤╤╤╤╤╤╤╤╤2' \
    '2 ^║Some text +║$' \
    '3 ^║ +║$' \
    '8 ^║ +║$' \
    '9 ^║ +║$' \
    '21 ^║ +║$' \
    '22 ^╚═+ NOTES\.TXT ═+╝$' \
    '23 CTL-F1 HELP'
}
expect_edit_screen() { expect_rows_of edit_screen_rows; }

start_session
type_line "env -u WUPHLP prefix/bin/wup notes.txt; echo \"exit code \$?\""
wait_for 'NOTES\.TXT'
expect_edit_screen

keys F10
wait_for 'INPUT:'
# tmux takes a semicolon at the end of an argument as the end of its command.
keys -l '100/7\;'
keys Enter
wait_for 'DECIMAL: 14'
expect_row 2 '╔═{38}╗'
expect_row 3 '║ INPUT: 100/7; +║'
expect_row 4 '║ DECIMAL: 14 {7}REMAINDER: 02 +║'
expect_row 5 '║ HEX: 0Eh {10}REMAINDER: 02h +║'
expect_row 6 '║ BINARY \(lsg word\): 00000000_00001110 ║'
expect_row 7 '║ ESC - Exit {5}F1 - Reset +║'
keys Escape
wait_gone 'DECIMAL'
expect_edit_screen
pass "the calculator divides 100 by 7 in decimal and the screen comes back"

keys C-F1
wait_for 'WUP HELP'
expect_row 9 '▒▒ +1 Getting started +▒▒'
expect_row 16 '▒▒ +8 Leave the help +▒▒'
keys 2
wait_for 'KEYS OF THE EDITOR'
expect_row 21 'page 1 of 14'
keys PageDown
wait_for 'MOVING THE CURSOR'
expect_row 21 'page 2 of 14'
keys Escape
wait_for 'WUP HELP'
keys 8
wait_gone 'WUP HELP'
expect_edit_screen
pass "the installed help file: the menu, a topic, its next page and back"

keys M-x
wait_for '^exit code 0$'

# The program in the build tree finds the build's own help file the same way, when drive C:
# holds the build tree.
type_line "clear; WUP_DRIVE_C=/ env -u WUPHLP wup notes.txt; echo \"exit code \$?\""
wait_for 'NOTES\.TXT'
keys C-F1
wait_for 'WUP HELP'
keys 8
wait_gone 'WUP HELP'
keys M-x
wait_for '^exit code 0$'
pass "the build tree's help file"

# Without the help file anywhere, Ctrl+F1 says so and the editor goes on.
type_line "clear; WUPHLP=C:\\\\NOWHERE prefix/bin/wup notes.txt; echo \"exit code \$?\""
wait_for 'NOTES\.TXT'
keys C-F1
wait_for "Can't find WUP.HLP file\.\.\."
keys Down
expect_edit_screen
keys M-x
wait_for '^exit code 0$'
pass "a missing help file"
