#!/usr/bin/env bash
# A terminal of 80 x 24 shows the edit screen without its margin row: the ruler is the top
# row and carries the margin markers; everything else is one row up. Typing, scrolling, a
# dialog, a resize to 25 rows and back, and Alt+X work there.
source "$(dirname "$0")/lib.sh" "$1"

for line in $(seq 1 60); do printf 'Line %d of the document\r\n' "$line"; done >"$WORK/DOC.TXT"

E2E_ROWS=24 start_session
type_line "wup DOC.TXT; echo \"exit code \$?\""
wait_for '^╚═+ DOC\.TXT'
expect_row 0 '^╔▼╤╤╤╤╤╤╤╤1╤+2.*7╤╤╤╤▼╤╤╤╗$'
expect_row 1 '^║Line 1 of the document +║$'
expect_row 20 '^║Line 20 of the document +║$'
expect_row 21 '^╚═+ DOC\.TXT ═+╝$'
expect_row 22 '^ 1491 bytes +F1-Save'
expect_row 23 '^ Line:  1 +F2-Print'
# The markers keep their colour on the ruler: light red, the ruler's ticks blue.
screen_colours | head -1 | grep -q $'\e\\[38;5;203m▼' || fail "the left marker is not in its colour"

# Typing and the margin markers moving.
keys -l "New text. "
keys F4 F4 F4
wait_for '^║New text\. Line 1 of the document +║$'
expect_row 0 '^╔╤╤╤▼╤╤╤╤╤1'
expect_row 1 '^║New text\. Line 1 of the document +║$'

# Scrolling: down past the window's last row, then a page.
keys Home
for _ in $(seq 1 24); do keys Down; done
wait_for '^ Line: +25 '
expect_row 1 '^║Line 6 of the document +║$'
expect_row 20 '^║Line 25 of the document +║$'
keys PageDown
wait_for '^ Line: +45 '
expect_row 20 '^║Line 45 of the document +║$'

# A dialog: the exit prompt one row up from where a 25-row terminal shows it.
keys M-x
wait_for 'CAUTION: SAVE FILE'
expect_row 10 'CAUTION: SAVE FILE'
expect_row 12 'Esc-Cancel +.+ Leave'
keys Escape
wait_gone 'CAUTION'
expect_row 20 '^║Line 45 of the document +║$'
pass "typing, scrolling and a dialog at 80 x 24"

# Growing to 25 rows brings the margin row back; shrinking again folds it away.
tmx resize-window -t main -x 80 -y 25
wait_for '^☼···▼·+▼···☼$'
expect_row 1 '^╔╤╤╤╤╤╤╤╤╤1'
expect_row 21 '^║Line 45 of the document +║$'
tmx resize-window -t main -x 80 -y 24
wait_for '^╔╤╤╤▼╤╤╤╤╤1'
expect_row 20 '^║Line 45 of the document +║$'
pass "resizing between 24 and 25 rows"

keys M-x
wait_for 'CAUTION: SAVE FILE'
keys Enter
wait_for '^exit code 0$'
pass "Alt+X at 80 x 24"
