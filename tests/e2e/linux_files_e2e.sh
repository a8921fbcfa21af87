#!/usr/bin/env bash
# A Linux text file (LF line ends) is edited and saved with LF again; a path too deep for
# the editor's 50-byte name is refused plainly; --version answers without a terminal.
source "$(dirname "$0")/lib.sh" "$1"

printf 'alpha\nbeta\ngamma\n' > "$WORK/lf.txt"

start_session
type_line "wup lf.txt"
wait_for '^║alpha'
expect_row 3 '^║beta +║$'
expect_row 23 '^ 20 bytes'
keys Down End
keys -l "X"
wait_for '^║betaX'
keys Down
keys -l "Y"
wait_for '^║gammaY'
save_under_its_name
keys M-x
wait_for_prompt
cmp <(printf 'alpha\nbetaX\ngammaY\n') "$WORK/lf.txt" || fail "lf.txt is not saved with its LF line ends"
pass "a Linux text file saved with LF line ends"

deep="$WORK/aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff"
mkdir -p "$deep"
printf 'deep\r\n' > "$deep/file.txt"
type_line "wup $deep/file.txt; echo \"exit=\$?\""
wait_for '^exit=1$'
tmx capture-pane -p -J -t main | grep -qF "wup: the path is too long: $deep/file.txt" || fail "no message for the long path"
type_line "cd $deep/../.. && wup ../../../../aaaaaaaa/bbbbbbbb/cccccccc/dddddddd/eeeeeeee/ffffffff/file.txt"
wait_for '^║deep'
keys M-x
wait_for_prompt
pass "a path too long is refused plainly; a shorter form of it opens the file"

type_line "wup --version; echo \"exit=\$?\"; wup -V"
wait_for '^exit=0$'
[ "$(screen | grep -c '^WUP 1\.0$')" -eq 2 ] || fail "--version and -V do not print the version"
pass "--version and -V"
