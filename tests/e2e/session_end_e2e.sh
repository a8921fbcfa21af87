#!/usr/bin/env bash
# When the session ends from outside (a hang-up, SIGTERM, SIGQUIT, a crash, the terminal
# closed, the input ended), the unsaved changes are kept beside the file as NAME.save, and
# the shell gets its terminal back as it was.
source "$(dirname "$0")/lib.sh" "$1"

joined_screen() { tmx capture-pane -p -J -t main; }
pane() { tmx display -p -t main "$1"; }
# The editor runs under sh -c, not straight under the interactive shell, which would mend the
# tty modes of a job that a signal killed.
run_editor() { type_line "clear; sh -c 'wup $*; echo \"exit code \$?\"; stty -g > modes.after'"; }
wup_pid() { pgrep -P "$(pgrep -P "$(pane '#{pane_pid}')")"; }
last_cursor_shape() { grep -ao $'\e\\[[0-9]* q' "$WORK/stream.bin" | tail -n 1; }
expect_copy() {  # name, expected bytes (printf format)
  cmp <(printf "$2") "$WORK/$1" || fail "$1 does not hold the unsaved text"
  [ "$(stat -c %a "$WORK/$1")" = 600 ] || fail "$1 is not mode 600"
}

# The shell's terminal as it was: tty modes, the normal screen, a cursor shown in the
# terminal's own shape, the terminal's own colours.
expect_terminal_given_back() {  # what ended the editor
  for _ in $(seq 50); do [ -e "$WORK/modes.after" ] && break; sleep 0.1; done
  cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "$1: the tty modes were not given back"
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "$1: the alternate screen is still shown"
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "$1: the cursor is hidden"
  [ "$(last_cursor_shape)" = $'\e[0 q' ] || fail "$1: the cursor shape was not given back (DECSCUSR 0)"
  tmx capture-pane -p -e -t main | grep -a '^exit code' | grep -qa $'\e' &&
    fail "$1: the shell's text is not in the terminal's own colours"
  return 0
}

# Starts the editor on a fresh file `name` holding "Old text" and types into it.
edit() {  # name
  printf 'Old text\r\n' > "$WORK/$1"
  rm -f "$WORK/modes.after"
  run_editor "$1"
  wait_for '^║Old text'
  keys -l "New "
  # Typed at the keyboard, these are keys like any other, which the editor passes over.
  keys C-c C-'\' C-z
  keys -l "!"
  wait_for '^║New !Old text'
  [ "$(pane '#{alternate_on}')" = 1 ] || fail "the edit screen is not on the alternate screen"
}

start_session
tmx pipe-pane -t main -o "cat >> '$WORK/stream.bin'"
type_line "ulimit -c 0; stty -g > modes.before; clear"
wait_for_prompt

# Signal, the shell's status after it, and the words on standard error.
while read -r signal status cause; do
  name="$(echo "$signal" | tr A-Z a-z).txt"
  edit "$name"
  kill -s "$signal" "$(wup_pid)"
  wait_for "^exit code $status\$"
  expect_copy "$name.save" 'New !Old text\r\n\x1a'
  joined_screen | grep -qF "wup: $cause; the unsaved changes to ${name^^} are saved in $WORK/$name.save" ||
    fail "SIG$signal: no line on standard error saying where the changes went"
  expect_terminal_given_back "SIG$signal"
  pass "SIG$signal"
done <<'CASES'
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

# Standard input ends after the keys it held.
type_line "clear; printf Piped | wup quit.txt; echo \"exit code \$?\""
wait_for '^exit code 1$'
expect_copy quit.txt.save.1 'PipedOld text\r\n\x1a'
pass "input ended"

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
