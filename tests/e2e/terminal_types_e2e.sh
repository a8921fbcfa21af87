#!/usr/bin/env bash
# The same editing in terminals of several kinds shows the same screen: with 256, 16 and 8
# colours, and in a terminal that can neither scroll a region nor insert or delete
# characters or lines (every change is written out cell by cell there).
source "$(dirname "$0")/lib.sh" "$1"

for line in $(seq 1 60); do printf 'Line %d of the document, with a few words on it\r\n' "$line"; done >"$WORK/DOC.TXT"

# A terminal description without the shortcuts, compiled into a directory of its own.
export TERMINFO="$WORK/terminfo"
infocmp -x xterm-256color |
  sed -E 's/\b(csr|ind|ri|indn|rin|il|il1|dl|dl1|dch|dch1|ich|ich1|ech|smir|rmir)=[^,]*,//g;
          s/^xterm-256color\|[^,]*,/wup-plain|xterm-256color without scrolling or shifting,/' >"$WORK/plain.src"
tic -x -o "$TERMINFO" "$WORK/plain.src"
infocmp wup-plain | grep -Eq '\b(csr|dch1?|il1?)=' && fail "the plain terminal still scrolls or shifts"

# The cells of `screen_colours` one by one: character, foreground, background; a blank
# shows only its background, so a blank erased by the terminal equals one written.
cells() {
  perl -CSD -ne '
    BEGIN { ($fg, $bg) = ("d", "d") }
    chomp; $out = "";
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @p = length $1 ? split(/;/, $1) : (0);
        while (@p) {
          $x = shift @p;
          if ($x == 0) { ($fg, $bg) = ("d", "d") }
          elsif ($x == 38) { shift @p; $fg = shift @p }
          elsif ($x == 48) { shift @p; $bg = shift @p }
          elsif ($x == 39) { $fg = "d" }
          elsif ($x == 49) { $bg = "d" }
        }
      } else {
        s/^(.)//; $out .= $1 eq " " ? "[ $bg]" : "[$1 $fg $bg]";
      }
    }
    print "$out\n";' "$1"
}

# Waits until the screen stops changing.
settle() {
  local before="" now tries=0
  while now="$(screen_colours)"; [ "$now" != "$before" ]; do
    before="$now"
    tries=$((tries + 1))
    [ $tries -gt 40 ] && fail "the screen does not settle"
    sleep 0.5
  done
}

# Types past the right edge and back (the window scrolls sideways), moves down past the
# bottom one line at a time, pages down and up.
edit_and_capture() {
  # A tmux server of its own each time: a new session on the socket of a server that is
  # still shutting down fails with "server exited unexpectedly".
  SOCKET="wup-e2e-$$-$RANDOM-$1"
  E2E_TERM="$1" start_session wup DOC.TXT
  wait_for 'Line:'
  keys -l "The window scrolls sideways once this line is typed past its right-hand edge."
  keys -l " Then it comes back."
  wait_for 'comes back\.'
  keys Home
  for _ in $(seq 1 30); do keys Down; done
  wait_for '^ Line: +31 '
  keys PageDown PageDown
  wait_gone '^ Line: +31 '
  keys PageUp Up Up Up
  settle
  screen >"$WORK/$1.text"
  screen_colours >"$WORK/$1.colours"
  tmx kill-server >/dev/null 2>&1 || true
}

edit_and_capture tmux-256color
grep -q 'Line 3[0-9] of the document' "$WORK/tmux-256color.text" || fail "the document did not scroll"

for term in xterm-256color wup-plain xterm-16color xterm; do
  edit_and_capture "$term"
  if ! diff -u "$WORK/tmux-256color.text" "$WORK/$term.text" >&2; then
    fail "TERM=$term shows other text than TERM=tmux-256color"
  fi
  case "$term" in
  xterm-256color | wup-plain)
    diff -u <(cells "$WORK/tmux-256color.colours") <(cells "$WORK/$term.colours") >&2 ||
      fail "TERM=$term shows other colours than TERM=tmux-256color"
    ;;
  esac
  pass "TERM=$term shows the same screen"
done
