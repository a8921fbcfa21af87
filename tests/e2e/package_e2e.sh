#!/usr/bin/env bash
# The Debian package of the build holds the program, its help file, its manual page and the
# package's own documents, and lintian finds no error in it; unpacked into a scratch root it runs
# from there and finds its help file without WUPHLP. An install of the build gives a stripped
# program of normal size, while the build tree's program keeps its symbols.
source "$(dirname "$0")/lib.sh" "$1"

build="$(dirname "$(dirname "$WUP")")"
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || { echo "SKIP: no cpack or dpkg-deb"; exit 0; }
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"

# Whether a program holds neither a symbol table nor debugging information.
stripped() { ! readelf -S -W "$1" | grep -Eq ' \.(symtab|debug_info) '; }
# An installed program is smaller than the build's copy by at least the copy's debugging
# information, and an optimised one is well under two megabytes.
normal_size() {  # installed program
  local size built debugging
  size="$(stat -c %s "$1")"
  built="$(stat -c %s "$WUP")"
  debugging="$(size -A "$WUP" | awk '$1 ~ /^\.debug_/ { sum += $2 } END { print sum + 0 }')"
  [ "$size" -le $((built - debugging)) ] || return 1
  [ "${WUP_E2E_OPTIMISED:-0}" != 1 ] || [ "$size" -lt $((2 * 1024 * 1024)) ]
}

(cd "$build" && cpack -G DEB -B "$WORK/package" >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log"; fail "cpack failed"; }
deb="$(ls "$WORK"/package/wup_*.deb)"
contents="$(dpkg-deb -c "$deb")"
for file in ./usr/bin/wup ./usr/share/wup/wup.hlp ./usr/share/man/man1/wup.1.gz \
    ./usr/share/doc/wup/copyright ./usr/share/doc/wup/changelog.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the package names no dependencies"
dpkg-deb -x "$deb" "$WORK/root"
stripped "$WORK/root/usr/bin/wup" || fail "the package's program is not stripped"
pass "the package holds the program, the help file, the manual page and its documents"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 ||
  { cat "$WORK/lintian.log"; fail "lintian finds errors in the package"; }
pass "lintian finds no error in the package"

# The install line of the README, as apt-get would carry it out.
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$WORK/apt.log" 2>&1 && grep -q '^Inst wup ' "$WORK/apt.log" ||
    { cat "$WORK/apt.log"; fail "apt-get would not install the package"; }
  pass "apt-get would install the package with its dependencies"
fi

# Both ways a user installs the build, with --strip and without, give the same stripped program.
for strip in "" --strip; do
  prefix="$WORK/installed$strip"
  how="cmake --install ${strip:-without --strip}"
  cmake --install "$build" --prefix "$prefix" $strip >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log"; fail "$how failed"; }
  stripped "$prefix/bin/wup" || fail "$how installs a program with its symbols"
  normal_size "$prefix/bin/wup" ||
    fail "$how installs $(stat -c %s "$prefix/bin/wup") bytes (the build's program: $(stat -c %s "$WUP"))"
  [ -f "$prefix/share/man/man1/wup.1.gz" ] || fail "$how installs no compressed manual page"
done
if grep -Eq '^CMAKE_BUILD_TYPE:[A-Z]+=(Debug|RelWithDebInfo)$' "$build/CMakeCache.txt"; then
  readelf -S -W "$WUP" | grep -q ' \.debug_info ' || fail "the build's own program lost its debugging information"
fi
pass "an install gives a stripped program of normal size, and the build keeps its symbols"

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
