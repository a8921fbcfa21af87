#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows what size is needed, and nothing is lost meanwhile.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Kept text\r\n' > "$WORK/kept.txt"
start_session "$WUP kept.txt"
wait_for '^║Kept text'
tmx resize-window -t main -x 70 -y 20
wait_for '80 x 25'
# A key typed now waits until the screen can be shown again.
keys End
keys -l "!"
sleep 0.3
tmx resize-window -t main -x 80 -y 25
wait_for '^║Kept text! +║$'
expect_row 22 ' KEPT.TXT '
expect_row 24 '^ Line:  1 '
pass "small terminal"
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
