#!/usr/bin/env bash
# When the session ends from outside (a hang-up, SIGTERM, SIGQUIT, a crash, the terminal
# closed), the unsaved changes are kept beside the file as NAME.save, and
# the shell gets its terminal back as it was.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/session_end_lib.sh"

start_session_end_session

expect_signals_end_the_session <<'CASES'
HUP 1 the terminal hung up (SIGHUP)
TERM 1 terminated (SIGTERM)
QUIT 1 quit (SIGQUIT)
INT 1 interrupted (SIGINT)
SEGV 1 crashed (SIGSEGV)
ABRT 1 crashed (SIGABRT)
CASES

edit leave.txt
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for '^exit code 0$'
[ -e "$WORK/leave.txt.save" ] && fail "Alt+X left a copy"
expect_terminal_given_back "Alt+X"
pass "Alt+X"

# A second end of the same file numbers its copy; the next start says a copy is there.
run_editor "hup.txt 2> stderr.txt"
wait_for '^║Old text'
keys -l "Again "
wait_for '^║Again Old text'
kill -s HUP "$(wup_pid)"
wait_for '^exit code 1$'
expect_copy hup.txt.save.1 'Again Old text\r\n\x1a'
grep -qF "wup: $WORK/hup.txt.save holds unsaved changes to HUP.TXT" "$WORK/stderr.txt" ||
  fail "the start did not mention the copy left by the last session"
pass "numbered copy, and the copy mentioned at the next start"

# A new document goes to WUP.save in the working directory; nothing unsaved, nothing written.
run_editor
wait_for 'Line:'
keys -l "Fresh"
wait_for '^║Fresh'
kill -s TERM "$(wup_pid)"
wait_for '^exit code 1$'
expect_copy WUP.save 'Fresh\r\n\x1a'
run_editor term.txt
wait_for '^║Old text'
kill -s TERM "$(wup_pid)"
wait_for '^exit code 1$'
[ -e "$WORK/term.txt.save.1" ] && fail "a copy was written of a document without changes"
joined_screen | grep -qF 'wup: terminated (SIGTERM); there were no unsaved changes' || fail "no word on standard error"
pass "new document, and nothing unsaved"

# The terminal itself goes away.
printf 'Old text\r\n' > "$WORK/closed.txt"
tmx new-window -d -t main -n gone -c "$WORK" "env TERM=tmux-256color WUP_DRIVE_C=$WORK $WUP closed.txt"
for tries in $(seq 200); do tmx capture-pane -p -t main:gone | grep -q '^║Old text' && break; sleep 0.1; done
tmx send-keys -t main:gone -l "Closed "
for tries in $(seq 200); do tmx capture-pane -p -t main:gone | grep -q '^║Closed Old text' && break; sleep 0.1; done
tmx kill-window -t main:gone
for tries in $(seq 200); do [ -s "$WORK/closed.txt.save" ] && break; sleep 0.1; done
expect_copy closed.txt.save 'Closed Old text\r\n\x1a'
pass "terminal closed"
