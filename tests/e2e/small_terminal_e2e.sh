#!/usr/bin/env bash
# A terminal smaller than 80 x 24 shows what size is needed and how to go on, in lines that
# fit it; nothing typed meanwhile is lost, and Ctrl+C leaves, keeping unsaved changes in a
# copy first.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Kept text\r\n' > "$WORK/kept.txt"
start_session
type_line "wup kept.txt; echo \"exit code \$?\""
wait_for '^║Kept text'
tmx resize-window -t main -x 70 -y 20
wait_for '^WUP needs a terminal of at least 80 x 24; this one is 70 x 20\. Make it$'
expect_row 1 '^larger to go on, or press Ctrl\+C to leave\.$'
# A key typed now waits until the screen can be shown again.
keys End
keys -l "!"
sleep 0.3
tmx resize-window -t main -x 80 -y 25
wait_for '^║Kept text! +║$'
expect_row 22 ' KEPT.TXT '
expect_row 24 '^ Line:  1 '
pass "small terminal"

# Narrow: the text wraps, and no size is broken across two lines.
tmx resize-window -t main -x 24 -y 12
wait_for '^at least 80 x 24; this$'
expect_row 2 '^one is 24 x 12\. Make it$'
screen | grep -q 'the unsaved changes' || fail "the notice does not say that a copy is kept"
pass "the notice of a narrow terminal"

# Ctrl+C leaves from the notice; the unsaved changes go to KEPT.TXT's copy first.
keys C-c
wait_for '^exit code 1$'
tmx resize-window -t main -x 80 -y 25
screen | tr -d '\n' |
  grep -q "wup: left with Ctrl+C from a terminal too small for the edit screen; the unsaved changes to KEPT.TXT are saved in $WORK/kept.txt.save" ||
  fail "the message does not say where the copy is"
[ "$(od -An -c "$WORK/kept.txt.save" | tr -s ' ')" = " K e p t t e x t ! \r \n 032" ] ||
  fail "the copy holds $(od -c "$WORK/kept.txt.save")"
[ "$(cat "$WORK/kept.txt")" = $'Kept text\r' ] || fail "the file itself changed"
pass "Ctrl+C with unsaved changes"

# Started in a terminal of 70 x 20, with nothing unsaved: Ctrl+C leaves at once, with exit
# code 0.
clear_screen
tmx resize-window -t main -x 70 -y 20
type_line "wup kept.txt; echo \"exit code \$?\""
wait_for 'this one is 70 x 20'
keys C-c
wait_for '^exit code 0$'
screen | tr -d '\n' | grep -q 'there were no unsaved changes' || fail "no word that nothing was unsaved"
[ ! -e "$WORK/kept.txt.save.1" ] || fail "a copy was written with nothing unsaved"
pass "Ctrl+C with nothing unsaved"

# When no copy can be written (the working directory is gone, and a new document has no
# other place), Ctrl+C does not leave at once: the notice says so, and a second one leaves.
clear_screen
tmx resize-window -t main -x 80 -y 25
mkdir "$WORK/gone"
type_line "cd gone && wup; echo \"exit code \$?\"; cd .."
wait_for 'Line:'
keys -l "Lost words"
wait_for '^║Lost words'
rmdir "$WORK/gone"
tmx resize-window -t main -x 70 -y 20
wait_for 'kept in a copy'
keys C-c
wait_for 'no copy of them could be written'
keys C-c
wait_for '^exit code 1$'
screen | tr -d '\n' | grep -q 'the unsaved changes to the new document could not be saved' ||
  fail "no word that the copy could not be written"
pass "Ctrl+C when no copy can be written"
