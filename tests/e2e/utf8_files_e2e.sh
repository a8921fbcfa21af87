#!/usr/bin/env bash
# A UTF-8 text file shows its characters, takes the ones typed in UTF-8 and is saved in UTF-8;
# a character the code page lacks is refused. A file of characters the code page lacks is
# kept byte for byte and takes no typed character beyond ASCII.
source "$(dirname "$0")/lib.sh" "$1"

printf 'Café crème\n┌─┐ Größe\n' > "$WORK/fr.txt"
printf '안녕\n' > "$WORK/ko.txt"

start_session
type_line "wup fr.txt"
wait_for '^║Café crème +║$'
expect_row 3 '^║┌─┐ Größe +║$'
keys End
keys -l "é€x"
wait_for '^║Café crèmeéx +║$'
keys Down Home
keys -l "ñ─"
wait_for '^║ñ─┌─┐ Größe +║$'
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf 'Café crèmeéx\nñ─┌─┐ Größe\n') "$WORK/fr.txt" || fail "fr.txt is not saved in UTF-8 with what was typed"
pass "a UTF-8 file shows its characters and is saved in UTF-8 with the ones typed, the euro sign refused"

type_line "wup ko.txt"
wait_for 'KO\.TXT'
keys -l "éx"
wait_for '^║x[^ ]+ +║$'
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf 'x안녕\n') "$WORK/ko.txt" || fail "ko.txt is not kept byte for byte"
pass "a file the code page cannot show is kept byte for byte and refuses a typed é"
