#!/usr/bin/env bash
# Under a file size limit below the text's size, F1 fails as any write fails: "Write Error...",
# the file as it was under each of its names, no temporary file left, and the editor goes on.
source "$(dirname "$0")/lib.sh" "$1"

line='The quick brown fox jumps over the lazy dog, again and again and again.'
for _ in $(seq 40); do printf '%s\r\n' "$line"; done > "$WORK/big.txt"
printf '\x1a' >> "$WORK/big.txt"
cp "$WORK/big.txt" "$WORK/before.txt"
cp "$WORK/big.txt" "$WORK/alone.txt"
ln "$WORK/big.txt" "$WORK/twin.txt"

start_session
for name in big.txt alone.txt; do
  clear_screen
  # 2 blocks of 1024 bytes: the text, about 3 KB, cannot be written whole.
  type_line "(ulimit -f 2; wup $name)"
  wait_for '^║The quick brown fox'
  keys -l "New "
  wait_for '^║New The quick brown fox'
  keys F1
  wait_for 'SAVE AS:'
  keys Enter
  wait_for 'Write Error\.\.\.'
  wait_gone 'Write Error'
  keys Escape
  wait_gone 'SAVE AS:'
  cmp "$WORK/before.txt" "$WORK/$name" || fail "$name was changed by the save that failed"
  cmp "$WORK/before.txt" "$WORK/twin.txt" || fail "the hard link of big.txt was changed"
  [ "$(ls -A "$WORK" | sort | tr '\n' ' ')" = "alone.txt before.txt big.txt twin.txt " ] ||
    fail "the save left other files: $(ls -A "$WORK")"
  # The editor goes on: the document is still modified, and Alt+X asks before it ends.
  keys -l "Still "
  wait_for '^║New Still The quick brown fox'
  keys M-x
  wait_for 'Esc-Cancel'
  keys Enter
  wait_for_prompt
  pass "a save beyond the file size limit of $name fails and keeps the file"
done
