#!/usr/bin/env bash
# An empty file and a file whose text has no line end at its end take typing on their text's
# line and save it as the Linux text files they are; a Linux text file too large once its LFs are CR LF, chosen in F8's
# picker, is refused in a load dialog that stands whole.
source "$(dirname "$0")/lib.sh" "$1"

touch "$WORK/empty.txt"
printf 'one' > "$WORK/one.txt"
mkdir "$WORK/big"
# 32002 LFs: listed by the picker, but 64002 bytes once held with CR LF, the closing one
# not counted.
head -c 32002 /dev/zero | tr '\0' '\n' > "$WORK/big/lf.txt"

# Waits until the screen holds each of the literal texts given.
wait_for_texts() {
  local tries=0 text missing
  while :; do
    missing=""
    for text in "$@"; do
      screen | grep -qF -- "$text" || missing="$text"
    done
    [ -z "$missing" ] && return 0
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the screen does not show '$missing'"
    sleep 0.1
  done
}

start_session
type_line "wup empty.txt"
wait_for 'EMPTY.TXT'
keys -l "hello"
wait_for '^║hello'
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf 'hello\n') "$WORK/empty.txt" || fail "empty.txt is not saved with the text typed on it"
pass "an empty file takes typing on its first line"

type_line "wup one.txt"
wait_for '^║one'
keys End
keys -l "X"
wait_for '^║oneX'
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf 'oneX\n') "$WORK/one.txt" || fail "one.txt is not saved with the text typed on its line"
pass "a file without a final line end takes typing on its last line of text"

line() { printf "$1%.0s" $(seq "$2"); }
type_line wup
wait_for 'Line:'
keys F8
wait_for 'LOAD:'
keys -l "big"
keys Enter
wait_for 'LF\.TXT'
keys Enter
wait_for 'File too large\.\.\.'
wait_for_texts "╔$(line ═ 46)╗" "║ FILE: File too large..." "║ $(line ─ 44) ║" "╚$(line ═ 46)╝"
screen | grep -qE '║ +LOAD: +║' || fail "the dialog's title row is not whole"
keys Escape
wait_gone 'LOAD:'
keys M-x
wait_for_prompt
pass "a Linux text file too large with CR LF is refused in a whole load dialog"
