#!/usr/bin/env bash
# A new document and a named file, as the terminal shows them at start-up.
source "$(dirname "$0")/lib.sh" "$1"

start_session wup
wait_for 'Line:'
expect_row 0 '^☼▼·+▼···☼$'
expect_row 1 '^╔╤╤╤╤╤╤╤╤╤1╤╤╤╤╤╤╤╤╤2'
expect_row 2 '^║ +║$'
expect_row 22 '^╚═+ c:\\new ═+╝$'
expect_row 23 '^ 80 bytes +F1-Save +F7-Keys +CTL-F1 HELP EMS MEMORY +Left Margin  ←F3 F4→$'
expect_row 24 '^ Line:  1 +F2-Print +F8-Load +ALT-X Quit +ALT-R Reset +Right Margin ←F5 F6→$'
# The PC's colours: the frame is blue (attribute 01h), the ruler digits yellow (0Eh).
screen_colours | sed -n 2p | grep -q $'\e\\[38;5;19m' || fail "the frame is not drawn in blue"
keys M-x
wait_for_prompt
pass "new document"

printf 'Hello, world\r\nSecond line\r\n' > "$WORK/notes.txt"
clear_screen
type_line "wup notes.txt"
wait_for 'NOTES.TXT'
expect_row 2 '^║Hello, world +║$'
expect_row 3 '^║Second line +║$'
expect_row 22 ' NOTES.TXT '
expect_row 23 '^ 27 bytes '
pass "named file"

# With /nem the documents live in conventional memory.
keys M-x
wait_for_prompt
clear_screen
type_line "wup notes.txt /nem"
wait_for 'LOW RAM'
keys M-x
wait_for_prompt
pass "memory label"

# Keys typed while the banner stands wait for the editor as typed: nothing is echoed over the
# banner, Enter is Enter, and Ctrl+D is a key, not the end of the input.
keys M-x
wait_for_prompt
clear_screen
type_line wup
wait_for 'WUP.EXE  Version 1.0'
keys C-d abc Enter def
sleep 0.3
if screen | grep -q 'abc'; then fail "keys typed during the banner were echoed on the shell's screen"; fi
wait_for 'Line:'
expect_row 2 '^║abc +║$'
expect_row 3 '^║def +║$'
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
pass "keys typed during the banner"
