#!/usr/bin/env bash
# A paste (tmux sends it bracketed once the editor has asked for that) goes in as typed
# keys, every rule of typing holding, and takes a fraction of a second for 300 lines of 77
# characters on an idle machine: the margin bell rings at each line, and a tone waits for
# nothing while keys are waiting. Held-down keys do not lag behind their refusal beeps either.
source "$(dirname "$0")/lib.sh" "$1"

# The bounds catch keys that wait for their tones, not a slow machine: waiting for the margin
# bell of each line made the paste take 33 s, and 30 refusal beeps take 3.3 s. They leave room
# for a machine whose every core is busy, and for a debug build at -O0.
if [ "${WUP_E2E_OPTIMISED:-1}" = 1 ]; then paste_limit=5000; else paste_limit=10000; fi
# A key that comes after refused ones, typed ahead or repeated, is taken without waiting
# for their tones.
lag_limit=1500

now() { date +%s%N; }
milliseconds_since() { echo $((($(now) - $1) / 1000000)); }

# Waits (at most 20 seconds, looking every 10 ms) until the screen shows the pattern.
wait_quickly() {
  local tries=0
  until screen | grep -Eq -- "$1"; do
    tries=$((tries + 1))
    [ $tries -gt 2000 ] && fail "the screen is not shown: /$1/"
    sleep 0.01
  done
}

for line in $(seq 1 300); do
  printf 'Line %03d, pasted: the quick brown fox jumps over the lazy dog; %s\n' "$line" "$(printf '%014d' "$line")"
done >"$WORK/paste.txt"
[ "$(head -1 "$WORK/paste.txt" | tr -d '\n' | wc -c)" = 77 ] || fail "the lines are not 77 characters long"
printf '\r\n' >"$WORK/pasted.txt"

# Each bell the terminal hears adds a line to $WORK/bells (tmux counts bells that come in
# one read once).
bells() { [ -e "$WORK/bells" ] && wc -l <"$WORK/bells" || echo 0; }
start_session "wup pasted.txt"
tmx set-option -g monitor-bell on
tmx set-option -g bell-action any
tmx set-hook -g alert-bell "run-shell 'echo bell >>$WORK/bells'"
wait_for 'PASTED\.TXT'
tmx load-buffer "$WORK/paste.txt"
started=$(now)
tmx paste-buffer -p -t main
wait_quickly '^ Line: +301 '
took=$(milliseconds_since "$started")
echo "a paste of 300 lines of 77 characters took $took ms"
expect_row 19 '^║Line 299, pasted: .* 00000000000299 ║$'
expect_row 20 '^►Line 300, pasted: .* 00000000000300 ║$'  # with the page-break mark
keys F1
wait_for 'FILE: PASTED\.TXT'
keys Enter
wait_gone 'SAVE AS:'
cmp <(sed 's/$/\r/' "$WORK/paste.txt"; printf '\x1a') "$WORK/pasted.txt" || fail "the document does not hold the pasted lines"
[ "$took" -lt "$paste_limit" ] || fail "the paste took $took ms"
# The margin bell of every line is one burst of tones: the bell rings once.
[ "$(bells)" = 1 ] || fail "the paste rang the bell $(bells) times"
pass "a paste of 300 long lines ($took ms)"

# Held down at the end of the document, Down is refused with a beep each time; the keys
# never wait for their tones. First 30 typed ahead at once, then 30 at the pace of a key's
# repeat (30 a second): each time the Up that follows them must come at once.
keys C-End
wait_for '^ Line: +302 '
started=$(now)
keys $(for _ in $(seq 30); do echo Down; done) Up
wait_quickly '^ Line: +301 '
ahead=$(milliseconds_since "$started")
echo "30 refused Downs typed ahead, then Up, took $ahead ms"
sleep 0.5  # the burst of refusals is over
keys Down  # back to the last line
wait_quickly '^ Line: +302 '
sleep 0.5
for _ in $(seq 30); do keys Down; sleep 0.033; done
started=$(now)
keys Up
wait_quickly '^ Line: +301 '
lag=$(milliseconds_since "$started")
echo "after 30 refused Downs at 30 a second, Up took $lag ms"
[ "$ahead" -lt "$lag_limit" ] || fail "30 refused Downs typed ahead took $ahead ms"
[ "$lag" -lt "$lag_limit" ] || fail "Up after 30 repeated Downs took $lag ms"
sleep 0.3  # for tmux to run its last hook
[ "$(bells)" = 3 ] || fail "two bursts of refusals rang $(($(bells) - 1)) bells"
pass "held-down keys do not lag ($ahead ms, $lag ms)"

# A paste is text: CR LF, LF and CR each make one Enter (tmux's -r sends the bytes as they
# are), and an ESC in it is no key: ESC x would otherwise be Alt+X.
keys M-x
wait_for_prompt
printf '\r\n' >"$WORK/mixed.txt"
type_line "wup mixed.txt"
wait_for 'MIXED\.TXT'
# A pause the editor makes keeps its length while keys wait: "File Not Found..." stays its
# 30 ticks (1.6 s) with the Esc that closes the dialog typed ahead.
keys F8
wait_for 'LOAD:'
started=$(now)
keys -l "missing.txt"
keys Enter Escape
wait_for 'File Not Found'
wait_gone 'LOAD:'
paused=$(milliseconds_since "$started")
[ "$paused" -ge 1500 ] || fail "the message stood for only $paused ms"
pass "a message keeps its pause with keys typed ahead ($paused ms)"

printf 'one\r\ntwo\nthree\rfour\033xfive\033[A' >"$WORK/mixed.txt"
tmx load-buffer "$WORK/mixed.txt"
tmx paste-buffer -p -r -t main
wait_for '^║fourxfive\[A +║$'
screen | grep -q 'CAUTION' && fail "an ESC in the paste acted as a key"
expect_row 2 '^║one +║$'
expect_row 3 '^║two +║$'
expect_row 4 '^║three +║$'
expect_row 24 '^ Line: +4 '
pass "a paste with line ends of every kind and an ESC"
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for_prompt
