#!/usr/bin/env bash
# Alt+F: a word replaced throughout a file without the question, saved and compared byte for
# byte; a run that answers the question with Y, N and Esc; and the cursor of a window scrolled
# sideways, after "No match..." and at the end of a run.
source "$(dirname "$0")/lib.sh" "$1"

cursor() { tmx display-message -p -t main '#{cursor_y},#{cursor_x}'; }
expect_cursor() {  # row,column
  local at tries=0
  while at="$(cursor)"; [ "$at" != "$1" ]; do
    tries=$((tries + 1))
    [ $tries -gt 50 ] && fail "the cursor is at $at, expected $1"
    sleep 0.1
  done
}

# Fills in the dialog: the find text, Tab, the replacement, Tab Tab, the prompt answer (none:
# the Y the dialog shows).
find_replace() {
  keys M-f
  wait_for 'TEXT FIND/REPLACE'
  keys -l "$1"
  keys Tab
  keys -l "$2"
  keys Tab Tab
  if [ -n "${3:-}" ]; then keys -l "$3"; fi
  keys Enter
}

printf 'A tale\r\nthe cat and the dog\r\nother theme\r\n' > "$WORK/tale.txt"
start_session
type_line "wup tale.txt"
wait_for '^║A tale'

find_replace the teh N
wait_gone 'TEXT FIND/REPLACE'
wait_for '^║teh cat and teh dog +║$'
expect_row 4 '^║otehr tehme +║$'
save_under_its_name
cmp <(printf 'A tale\r\nteh cat and teh dog\r\notehr tehme\r\n\x1a') "$WORK/tale.txt" || fail "tale.txt does not hold the replaced text"
pass "replace without the question, saved"

# Nothing more to find: the box comes and goes, and the text stays.
keys M-f
wait_for 'TEXT FIND/REPLACE'
keys -l "the"
keys Enter
wait_for 'No match\.\.\.'
wait_gone 'No match'
expect_row 3 '^║teh cat and teh dog +║$'
pass "no match"

keys M-x
wait_for_prompt

# The question at each match: Y replaces, N offers the next one, Esc ends the run.
printf 'x\r\naa aa aa aa\r\n' > "$WORK/pairs.txt"
type_line "wup pairs.txt"
wait_for '^║aa aa aa aa'
find_replace aa b
wait_for 'REPLACE\? \(Y/N\)'
expect_cursor 3,1
keys -l Y
wait_for '^║b aa aa aa +║$'
wait_for 'REPLACE\? \(Y/N\)'
expect_cursor 3,3
keys -l N
expect_cursor 3,6
wait_for 'REPLACE\? \(Y/N\)'
keys Escape
wait_gone 'REPLACE\?'
expect_row 3 '^║b aa aa aa +║$'
expect_cursor 3,6
save_under_its_name
cmp <(printf 'x\r\nb aa aa aa\r\n\x1a') "$WORK/pairs.txt" || fail "pairs.txt does not hold the one replacement"
pass "the question answered with Y, N and Esc"

keys M-x
wait_for_prompt

# In a window scrolled sideways the cursor keeps its character: after "No match..." the next
# key goes in where the cursor stood, and a run whose last match lies right of the window
# ends with the cursor on the last character it put in.
digits="$(for i in $(seq 1 12); do printf 0123456789; done)"
dashes() { printf "%$1s" '' | tr ' ' -; }
printf '%s\r\n%szz%s\r\n' "$digits" "$(dashes 88)" "$(dashes 10)" > "$WORK/wide.txt"
type_line "wup wide.txt"
wait_for '^║0123456789'
keys -N 90 Right
expect_cursor 2,78
wait_for '^║3456789012'
keys M-f
wait_for 'TEXT FIND/REPLACE'
keys -l q
keys Enter
wait_for 'No match\.\.\.'
wait_gone 'No match'
expect_cursor 2,78
expect_row 2 '^║3456789012'
keys -l '#'
wait_for '^║4567890123.*9#0║$'
find_replace zz YY N
wait_gone 'TEXT FIND/REPLACE'
expect_cursor 3,69
keys -l '#'
wait_for 'Y#Y'
save_under_its_name
cmp <(printf '%s#%s\r\n%sY#Y%s\r\n\x1a' "${digits:0:90}" "${digits:90}" "$(dashes 88)" "$(dashes 10)") "$WORK/wide.txt" ||
  fail "wide.txt does not hold the keys typed after the searches where the cursor stood"
pass "a window scrolled sideways keeps the cursor on its character"

keys M-x
wait_for_prompt
