#!/usr/bin/env bash
# In the split view: the Cut or Copy box of Alt+M stays until 1 or 2 is pressed, and a left
# margin beyond the left window keeps the cursor, and what is typed, inside that window.
source "$(dirname "$0")/lib.sh" "$1"

cursor() { tmx display-message -p -t main '#{cursor_y},#{cursor_x}'; }
wait_cursor() {  # row,column
  local tries=0
  until [ "$(cursor)" = "$1" ]; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && fail "the cursor is at $(cursor), expected $1"
    sleep 0.1
  done
}
# The box must still be there a while after a key that is not a choice.
expect_box_stays() {
  for _ in $(seq 10); do
    screen | grep -q 'SELECT' || fail "the box went away after a key that is no choice"
    sleep 0.1
  done
}

printf 'abcdef\r\nghijkl\r\nmnop\r\n' > "$WORK/split.txt"

start_session
type_line "wup split.txt"
wait_for '^║abcdef'
keys M-w
wait_for '^║abcdef +││ +║$'

# Two rows from under "b"; keys other than 1 and 2 leave the box where it is.
keys Right M-m Right Down Enter
wait_for '1\.\) Cut'
wait_for '2\.\) Copy'
for key in 3 x Down; do
  keys "$key"
  expect_box_stays
done
keys 1
wait_gone 'SELECT'
wait_for '^║mnop +││ +║$'
# The screen under the box comes back, the dividers and the blank right window with it.
expect_row 10 '^║ +││ +║$'
expect_row 12 '^║ +││ +║$'
pass "the box stays until the choice, and Cut then removes the two lines"

# The left margin as far right as it goes, column 44.
for _ in $(seq 43); do keys F4; done
wait_for "^☼$(printf '·%.0s' $(seq 43))▼"
keys Home
wait_cursor 2,38
keys Left Left
wait_cursor 2,36
keys C-End
wait_cursor 2,38
keys Left
wait_cursor 2,37
keys C-Home
wait_cursor 2,38
keys -l Z
wait_for '^║nop {33}Z +││'
keys Enter
wait_cursor 3,38
keys -l Y
wait_for '^║ {36}Y +││'
pass "Home, Ctrl+End, Ctrl+Home and Enter stop at the left window's last column"

save_under_its_name
cmp <(printf 'mnop%33sZ\r\n%37sY\r\n\x1a' '' '') "$WORK/split.txt" || fail "split.txt does not hold Z and Y where they were shown"
pass "the typed characters are saved where they were shown"

keys M-x
wait_for_prompt
pass "exit"
