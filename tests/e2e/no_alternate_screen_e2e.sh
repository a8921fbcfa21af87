#!/usr/bin/env bash
# A terminal without an alternate screen (TERM=linux: no smcup in its description), and one
# that ignores the alternate screen its description offers (GNU screen's default, here
# tmux's alternate-screen off under TERM=screen): the screen is cleared before F9's command
# interpreter runs and when the editor ends, so that neither the interpreter nor the shell
# shows its lines over the editor's picture.
source "$(dirname "$0")/lib.sh" "$1"

infocmp linux | grep -q 'smcup=' && fail "the linux entry has an alternate screen here"
infocmp screen | grep -q 'smcup=' || fail "the screen entry has no alternate screen here"

# A command interpreter that says it runs and waits until it is told to go.
cat > "$WORK/shell.sh" <<'SCRIPT'
#!/bin/sh
echo "the interpreter runs"
while [ ! -e "$(dirname "$0")/go" ]; do sleep 0.1; done
SCRIPT
chmod +x "$WORK/shell.sh"
printf 'Hello, world\r\nSecond line\r\n' > "$WORK/notes.txt"

# What of the editor's picture could be left on the screen.
expect_no_picture() {  # what the screen is meant to show
  screen | grep -Eq 'Hello, world|NOTES\.TXT|F1-Save|Line:' && fail "the editor's picture is still there $1"
  return 0
}

while read -r term alternate what; do
  # A tmux server of its own each time.
  SOCKET="wup-e2e-$$-$RANDOM-$term"
  rm -f "$WORK/go"
  E2E_TERM="$term" start_session
  tmx set-option -w -t main alternate-screen "$alternate"
  type_line "COMSPEC=$WORK/shell.sh wup notes.txt; echo \"exit code \$?\""
  wait_for 'NOTES\.TXT'
  keys F9
  wait_for 'the interpreter runs'
  expect_no_picture "under the command interpreter ($what)"
  touch "$WORK/go"
  wait_for '^.Hello, world'
  wait_for 'NOTES\.TXT'
  pass "F9 $what"

  keys M-x
  wait_for '^exit code 0$'
  expect_no_picture "after Alt+X ($what)"
  pass "Alt+X $what"
  tmx kill-server >/dev/null 2>&1 || true
done <<'CASES'
linux on without an alternate screen
screen off where the terminal ignores the alternate screen
CASES
