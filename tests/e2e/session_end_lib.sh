# What the end-to-end tests of a session ended from outside share: the editor run under
# sh -c in a session of its own, and the checks of the copy it leaves and of the terminal
# it gives back. Source it after lib.sh.

joined_screen() { tmx capture-pane -p -J -t main; }
pane() { tmx display -p -t main "$1"; }
# The editor runs under sh -c, not straight under the interactive shell, which would mend the
# tty modes of a job that a signal killed.
run_editor() { type_line "clear; sh -c 'wup $*; echo \"exit code \$?\"; stty -g > modes.after'"; }
wup_pid() { pgrep -P "$(pgrep -P "$(pane '#{pane_pid}')")"; }
last_cursor_shape() { grep -ao $'\e\\[[0-9]* q' "$WORK/stream.bin" | tail -n 1; }
last_word_on_mode() { grep -ao $'\e''\[?'"$1"'[hlsr]' "$WORK/stream.bin" | tail -n 1; }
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
  # What Alt sends and what the wheel does are the terminal's own again.
  local mode
  for mode in 1036 1007; do
    [ "$(last_word_on_mode $mode)" = $'\e[?'$mode'r' ] || fail "$1: mode $mode was not given back"
  done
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
  # Typed at the keyboard, these are keys of the editor, not signals: Ctrl+C and Ctrl+\ do
  # nothing, Ctrl+Z takes the typing back and Ctrl+Y makes it again.
  keys C-c C-'\' C-z C-y
  keys -l "!"
  wait_for '^║New !Old text'
  [ "$(pane '#{alternate_on}')" = 1 ] || fail "the edit screen is not on the alternate screen"
}

# The session, with the shell's tty modes noted and everything the terminal is sent kept.
start_session_end_session() {
  start_session
  tmx pipe-pane -t main -o "cat >> '$WORK/stream.bin'"
  type_line "ulimit -c 0; stty -g > modes.before; clear"
  wait_for_prompt
}

# Signal, the shell's status after it, and the words on standard error: the editor is ended
# by each, and keeps the unsaved text.
expect_signals_end_the_session() {
  local signal status cause name
  while read -r signal status cause; do
    name="$(echo "$signal" | tr 'A-Z+-' 'a-zpm').txt"
    edit "$name"
    kill -s "$signal" "$(wup_pid)"
    wait_for "^exit code $status\$"
    expect_copy "$name.save" 'New !Old text\r\n\x1a'
    joined_screen | grep -qF "wup: $cause; the unsaved changes to ${name^^} are saved in $WORK/$name.save" ||
      fail "SIG$signal: no line on standard error saying where the changes went"
    expect_terminal_given_back "SIG$signal"
    pass "SIG$signal"
  done
}
