#!/usr/bin/env bash
# The Debian package of the build holds the program, its help file and its manual page; unpacked
# into a scratch root it runs from there and finds its help file without WUPHLP.
source "$(dirname "$0")/lib.sh" "$1"

build="$(dirname "$(dirname "$WUP")")"
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no cpack or dpkg-deb"; exit 0; }
(cd "$build" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb="$(ls "$WORK"/package/wup_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/wup ./usr/share/wup/wup.hlp ./usr/share/man/man1/wup.1; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the package names no dependencies"
dpkg-deb -x "$deb" "$WORK/root"
pass "the package holds the program, the help file and the manual page"

start_session
type_line "env -u WUPHLP root/usr/bin/wup"
wait_for ' c:\\new '
keys C-F1
wait_for 'WUP HELP'
keys 8
wait_gone 'WUP HELP'
wait_for ' c:\\new '
keys M-x
wait_for_prompt
pass "the unpacked program shows its own help file"
