#!/usr/bin/env bash
# Standard input that is not a terminal (a pipe, /dev/null) holds no keys: the editor reads
# them from its controlling terminal, and the programs it starts get that terminal too.
# Without a controlling terminal it says so and ends with exit code 1, touching nothing.
source "$(dirname "$0")/lib.sh" "$1"

# A command interpreter that reads a line from its standard input, says what it read and
# ends at the next line.
cat > "$WORK/shell.sh" <<'SCRIPT'
#!/bin/sh
read -r line
echo "the interpreter read: $line"
read -r line
SCRIPT
chmod +x "$WORK/shell.sh"

start_session
while read -r name input; do
  printf 'Hello, world\r\n' > "$WORK/$name.txt"
  clear_screen
  type_line "$input COMSPEC=$WORK/shell.sh wup $name.txt; echo \"exit code \$?\""
  wait_for '^║Hello, world'
  keys -l "Typed "
  wait_for '^║Typed Hello, world'
  # F9's interpreter reads from the terminal as well.
  keys F9
  keys -l "from the keyboard"
  keys Enter
  wait_for '^the interpreter read: from the keyboard$'
  keys Enter
  wait_for '^║Typed Hello, world'
  save_under_its_name
  keys M-x
  wait_for '^exit code 0$'
  cmp <(printf 'Typed Hello, world\r\n\x1a') "$WORK/$name.txt" || fail "$name.txt holds $(od -c "$WORK/$name.txt")"
  pass "standard input from $input"
done <<'CASES'
piped echo piped |
null < /dev/null
CASES

# With no controlling terminal (a session of its own) and no terminal on standard input.
printf 'Hello, world\r\n' > "$WORK/alone.txt"
clear_screen
type_line "setsid -w wup alone.txt < /dev/null 2> err.txt; echo \"exit code \$?\""
wait_for '^exit code 1$'
[ "$(cat "$WORK/err.txt")" = "wup: standard input is not a terminal, and there is no terminal (/dev/tty) to read the keys from" ] ||
  fail "standard error holds '$(cat "$WORK/err.txt")'"
[ "$(tmx display -p -t main '#{alternate_on}')" = 0 ] || fail "the alternate screen is shown"
cmp <(printf 'Hello, world\r\n') "$WORK/alone.txt" || fail "alone.txt changed"
pass "no controlling terminal"
