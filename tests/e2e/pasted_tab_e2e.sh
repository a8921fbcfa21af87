#!/usr/bin/env bash
# A Makefile rule pasted (bracketed, as tmux sends a paste once the editor asked for that)
# keeps its tab: the tab goes into the text as a file holds it, the saved Makefile works, and
# the Tab key still only moves the cursor.
source "$(dirname "$0")/lib.sh" "$1"
command -v make >/dev/null || { echo "SKIP: make is not installed"; exit 0; }

printf '# a rule pasted in\n\n' >"$WORK/Makefile"
printf 'all:\n\techo pasted by wup\n' >"$WORK/rule.txt"

start_session "wup Makefile"
wait_for '^║# a rule pasted in'
keys Down
wait_for '^ Line: +2 '
tmx load-buffer "$WORK/rule.txt"
tmx paste-buffer -p -t main
# The tab shows as a loaded one does, as one blank.
wait_for '^║ echo pasted by wup +║$'
expect_row 3 '^║all: +║$'
# The Tab key moves to the next tab stop, column 10, and puts nothing into the text.
keys Up Home
wait_for '^ Line: +3 '
keys Tab
tries=0
until [ "$(tmx display -p -t main '#{cursor_x}')" = 10 ]; do
  tries=$((tries + 1))
  [ $tries -gt 200 ] && fail "Tab did not move the cursor to column 10"
  sleep 0.1
done
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf '# a rule pasted in\nall:\n\techo pasted by wup\n') "$WORK/Makefile" ||
  fail "the Makefile does not hold the rule with its tab: $(od -c "$WORK/Makefile" | head -5)"
clear_screen
type_line "make -n && echo make-accepted"
wait_for '^make-accepted$'
expect_row 1 '^echo pasted by wup$'
pass "a pasted Makefile rule keeps its tab and make accepts it"
