#!/usr/bin/env bash
# F9 hands the terminal to the command interpreter that COMSPEC names and takes it back
# with the edit screen as it was; F7 then still answers.
source "$(dirname "$0")/lib.sh" "$1"

# A command interpreter that notes what it was given and leaves at once.
cat > "$WORK/shell.sh" <<'SCRIPT'
#!/bin/sh
{
  echo "arguments $#"
  [ -t 0 ] && echo "input is a terminal"
  stty -a 2>/dev/null | grep -Eq '(^|[ ;])icanon([ ;]|$)' && echo "lines are edited"
  grep -Ecx 'Sig(Blk|Ign):\s+0+' /proc/self/status
  # A writer to a pipe whose reader has gone is ended by SIGPIPE, quietly.
  yes 2> "$(dirname "$0")/yes.err" | head -n 1 > /dev/null
  [ -s "$(dirname "$0")/yes.err" ] || echo "yes | head is quiet"
} > "$(dirname "$0")/mark"
SCRIPT
chmod +x "$WORK/shell.sh"
printf 'Hello, world\r\nSecond line\r\n' > "$WORK/notes.txt"

# The edit screen with notes.txt. The byte count shown is the record's: the file's 27 bytes
# at the start, then 29 with the CR LF that the start sequence adds after the last line.
edit_screen_rows() {  # byte count
  printf '%s\n' \
    '1 ^╔╤╤╤╤╤╤╤╤╤1╤╤╤╤╤╤╤╤╤2' \
    '2 ^║Hello, world +║$' \
    '3 ^║Second line +║$' \
    '4 ^║ +║$' \
    '21 ^║ +║$' \
    '22 ^╚═+ NOTES\.TXT ═+╝$' \
    "23 ^ $1 bytes +F1-Save +F7-Keys +CTL-F1 HELP EMS MEMORY +Left Margin  ←F3 F4→\$" \
    '24 ^ Line:  1 +F2-Print +F8-Load +ALT-X Quit +ALT-R Reset +Right Margin ←F5 F6→$'
}

expect_edit_screen() { expect_rows_of edit_screen_rows "$1"; }  # byte count

start_session
type_line "COMSPEC=$WORK/shell.sh wup notes.txt; echo \"exit code \$?\""
wait_for 'NOTES\.TXT'
expect_edit_screen 27

keys F9
wait_for_file "$WORK/mark" "the command interpreter never ran"
grep -qx 'arguments 0' "$WORK/mark" || fail "the command tail was not a single blank: $(cat "$WORK/mark")"
grep -qx 'input is a terminal' "$WORK/mark" || fail "the child did not get the terminal"
grep -qx 'lines are edited' "$WORK/mark" || fail "the child did not get the terminal's own modes"
grep -qx 2 "$WORK/mark" || fail "the child did not start with every signal unblocked and at its default"
grep -qx 'yes | head is quiet' "$WORK/mark" || fail "yes | head in the child: $(cat "$WORK/yes.err")"
expect_edit_screen 29
pass "F9 runs COMSPEC and the edit screen comes back"

# The keyboard is the editor's again: F7 shows the keys panel and Esc takes it away.
keys F7
wait_for 'F9 - Shell to DOS'
expect_row 18 'Esc-Cancel'
keys Escape
expect_edit_screen 29
keys M-x
wait_for '^exit code 0$'
pass "the editor answers keys after the shell"

# An interpreter that cannot be started: the screen comes back all the same.
rm -f "$WORK/mark"
clear_screen
type_line "COMSPEC=$WORK/missing.sh wup notes.txt; echo \"exit code \$?\""
wait_for 'NOTES\.TXT'
keys F9
keys F7
wait_for 'F9 - Shell to DOS'
keys Escape
expect_edit_screen 29
keys M-x
wait_for '^exit code 0$'
pass "a missing interpreter"

# Without COMSPEC, F9 runs SHELL, the whole of it: a blank in its path does not end it.
mkdir -p "$WORK/drive" "$WORK/my shell"
printf '#!/bin/sh\necho "the whole SHELL" > "%s/mark"\n' "$WORK" > "$WORK/my shell/sh"
printf '#!/bin/sh\necho "a program named by part of SHELL" > "%s/mark"\n' "$WORK" > "$WORK/my"
chmod +x "$WORK/my shell/sh" "$WORK/my"
cp "$WORK/notes.txt" "$WORK/drive/notes.txt"
rm -f "$WORK/mark"
clear_screen
type_line "cd drive; SHELL='$WORK/my shell/sh' WUP_DRIVE_C=. wup notes.txt; echo \"exit code \$?\"; cd .."
wait_for 'NOTES\.TXT'
keys F9
wait_for_file "$WORK/mark" "F9 ran nothing"
grep -qx 'the whole SHELL' "$WORK/mark" || fail "F9 ran: $(cat "$WORK/mark")"
expect_edit_screen 29
keys M-x
wait_for '^exit code 0$'
pass "SHELL with a blank in its path"
