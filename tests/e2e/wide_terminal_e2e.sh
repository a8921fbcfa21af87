#!/usr/bin/env bash
# In a terminal larger than 80 x 25 the screen stands in the middle and every cell around it
# is black: cell by cell, the screen shows there as it does in a terminal of 80 x 25, with
# the cursor on the same cell of it, through a dialog, typing, scrolling and resizes.
source "$(dirname "$0")/lib.sh" "$1"

for line in $(seq 1 40); do printf 'Line %d of the notes\r\n' "$line"; done >"$WORK/notes.txt"

# The terminal's cells with their colours, trailing blanks kept, a row a line: each cell
# "character foreground background", a blank " background" (it shows only its background),
# tab-separated.
cells() {
  tmx capture-pane -p -e -N -t main | perl -CSD -ne '
    BEGIN { ($fg, $bg) = ("d", "d") }
    chomp; @out = ();
    while (length) {
      if (s/^\e\[([0-9;]*)m//) {
        @p = length $1 ? split(/;/, $1) : (0);
        while (@p) {
          $x = shift @p;
          if ($x == 0) { ($fg, $bg) = ("d", "d") }
          elsif ($x == 38) { shift @p; $fg = shift @p }
          elsif ($x == 48) { shift @p; $bg = shift @p }
          elsif ($x >= 30 && $x <= 37) { $fg = $x - 30 }
          elsif ($x >= 40 && $x <= 47) { $bg = $x - 40 }
          elsif ($x == 39) { $fg = "d" }
          elsif ($x == 49) { $bg = "d" }
        }
      } else {
        s/^(.)//; push @out, $1 eq " " ? " $bg" : "$1 $fg $bg";
      }
    }
    print join("\t", @out), "\n";'
}

# The 25 x 80 cells from row `top`, column `left` of what cells() printed.
screen_part() {  # file, top, left
  awk -F'\t' -v top="$2" -v left="$3" \
    'NR > top && NR <= top + 25 { s = $(left + 1); for (i = left + 2; i <= left + 80; i++) s = s "\t" $i; print s }' "$1"
}

# The cells outside them that are not a black blank (the PC's black is 16 of the 256 colours).
not_black() {  # file, top, left
  awk -F'\t' -v top="$2" -v left="$3" '{
      for (i = 1; i <= NF; i++) {
        inside = NR > top && NR <= top + 25 && i > left && i <= left + 80
        if (!inside && $i != " 16") print "row " NR - 1 " column " i - 1 ": [" $i "]"
      }
    }' "$1"
}

cursor() { tmx display -p -t main '#{cursor_y} #{cursor_x}'; }

# Captures the 80 x 25 terminal as the picture the larger one must show: once the editor
# has repainted it (its margin row's first cell at the top left, not what tmux kept of the
# larger picture) and it stops changing.
take_reference() {  # what the screen must show
  tmx resize-window -t main -x 80 -y 25
  local tries=0
  : >"$WORK/reference"
  until sleep 0.2 && cells >"$WORK/again" && cmp -s "$WORK/again" "$WORK/reference" &&
    [ "$(awk -F'\t' 'END { print NR " " NF }' "$WORK/reference")" = "25 80" ] &&
    head -n 1 "$WORK/reference" | grep -q '^☼ ' && screen | grep -Eq -- "$1"; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "the 80 x 25 screen does not show /$1/"
    cp "$WORK/again" "$WORK/reference"
  done
  reference_cursor="$(cursor)"
}

# Resizes to `columns` x `rows` and waits until the screen shows as the reference at
# (top, left), black all around, the cursor on its cell.
expect_centred() {  # columns, rows, top, left
  local columns="$1" rows="$2" top="$3" left="$4" tries=0 y x
  read -r y x <<<"$reference_cursor"
  tmx resize-window -t main -x "$columns" -y "$rows"
  until cells >"$WORK/wide" && screen_part "$WORK/wide" "$top" "$left" | cmp -s - "$WORK/reference" &&
    [ -z "$(not_black "$WORK/wide" "$top" "$left")" ] &&
    [ "$(awk 'END { print NR }' "$WORK/wide")" = "$rows" ] &&
    [ "$(cursor)" = "$((y + top)) $((x + left))" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
      screen_part "$WORK/wide" "$top" "$left" | diff "$WORK/reference" - | head -n 5 >&2 || true
      not_black "$WORK/wide" "$top" "$left" | head -n 5 >&2
      fail "$columns x $rows: the screen is not at row $top, column $left on black (cursor $(cursor), wanted $((y + top)) $((x + left)))"
    fi
    sleep 0.1
  done
}

start_session
type_line "wup notes.txt; echo \"exit code \$?\""
wait_for '^║Line 1 of the notes'

# The save dialog over the text, its cursor in the name field.
keys F1
wait_for 'SAVE AS:'
take_reference 'SAVE AS:'
expect_centred 132 43 9 26
expect_centred 100 30 2 10
expect_centred 81 26 0 0
pass "a dialog in the middle of larger terminals"

# Typed, scrolled and paged while the terminal is 132 x 43: only what changed is sent, and
# the picture is the one an 80 x 25 terminal shows of the same screen.
keys Escape
wait_gone 'SAVE AS:'
tmx resize-window -t main -x 132 -y 43
wait_for '^ {26}║Line 1 of the notes'
keys -l "Typed "
wait_for '║Typed Line 1 of the notes'
for _ in $(seq 1 24); do keys Down; done
wait_for '║Line 25 of the notes'
keys PageDown Up
wait_for 'Line: +44 '
# Until the screen stops changing.
tries=0
cells >"$WORK/typed"
until sleep 0.2 && cells >"$WORK/again" && cmp -s "$WORK/typed" "$WORK/again"; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && fail "the screen does not settle"
  cp "$WORK/again" "$WORK/typed"
done
wide_cursor="$(cursor)"
take_reference 'Line: +44 '
read -r y x <<<"$reference_cursor"
screen_part "$WORK/typed" 9 26 | diff "$WORK/reference" - >&2 || fail "the screen shows otherwise after typing and scrolling"
[ -z "$(not_black "$WORK/typed" 9 26)" ] || fail "the border is not black after typing and scrolling: $(not_black "$WORK/typed" 9 26 | head -n 3)"
[ "$wide_cursor" = "$((y + 9)) $((x + 26))" ] || fail "the cursor is at $wide_cursor, wanted $((y + 9)) $((x + 26))"
pass "typing and scrolling in a 132 x 43 terminal"

# Left without saving, so that the editor is done with the work directory before it goes.
keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for '^exit code 0$'
