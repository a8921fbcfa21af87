#!/usr/bin/env bash
# A crash with both windows' documents unsaved keeps each beside its own file, after keys in
# one window and then the other, and after one is saved under a new name and changed again.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/session_end_lib.sh"

start_session_end_session
printf 'Old text\r\n' > "$WORK/one.txt"
rm -f "$WORK/modes.after"
run_editor one.txt
wait_for '^║Old text'
keys M-w
wait_for '^║Old text +││ +║$'
keys -l "Left "
wait_for '^║Left Old text +││ +║$'
keys Tab
wait_for ' c:\\new2 '
keys -l "Right"
wait_for '^║Left Old text +││Right +║$'
# Back and forth: each wait finds the other document's places first.
for word in One Two; do
  keys Tab
  wait_for ' ONE\.TXT '
  keys -l "$word "
  keys Tab
  wait_for ' c:\\new2 '
  keys -l " $word"
done
wait_for "^║Left One Two Old text +││Right One Two +║\$"

# The right document is given a file: its copy goes beside that file from then on.
keys F1
wait_for 'SAVE AS:'
wait_for 'FILE: c:\\new2'
for _ in $(seq 7); do keys Right; done
for _ in $(seq 7); do keys BSpace; done
keys -l "two.txt"
keys Enter
wait_gone 'SAVE AS:'
wait_for ' two\.txt '
keys -l " Three"
wait_for "││Right One Two Three +║\$"

kill -s SEGV "$(wup_pid)"
wait_for '^exit code 1$'
expect_copy one.txt.save 'Left One Two Old text\r\n\x1a'
expect_copy two.txt.save 'Right One Two Three\r\n\x1a'
cmp <(printf 'Right One Two\r\n\x1a') "$WORK/two.txt" || fail "two.txt does not hold the text saved in it"
[ ! -e "$WORK/WUP.save" ] || fail "a copy went to WUP.save though each document has a file"
joined_screen | grep -qF "the unsaved changes to ONE.TXT are saved in $WORK/one.txt.save" ||
  fail "no line on standard error for ONE.TXT"
joined_screen | grep -qF " are saved in $WORK/two.txt.save" || fail "no line on standard error for two.txt"
expect_terminal_given_back "SIGSEGV with two documents"
pass "each document's copy beside its own file"
