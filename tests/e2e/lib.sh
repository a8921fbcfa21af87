# Drives the built wup in a real terminal: a tmux session of its own, at 80 x 25 unless
# E2E_COLUMNS and E2E_ROWS say otherwise.
# Source it with the path of the wup binary as $1.
set -euo pipefail

WUP="$(realpath "$1")"
# What the tests type at the shell's prompt must fit on one row whatever the checkout's path
# or TMPDIR: the work directory has a name of fixed length, and the editor is typed as `wup`,
# found through a directory of its own at the head of the session's PATH (outside the work
# directory, which is drive C: and shows in the file picker).
WORK="$(mktemp -d /tmp/wup-e2e.XXXXXX)"
BIN="$(mktemp -d /tmp/wup-bin.XXXXXX)"
ln -s "$WUP" "$BIN/wup"
SOCKET="wup-e2e-$$-$RANDOM"
export WUP WORK

tmx() { tmux -L "$SOCKET" -f /dev/null "$@"; }

cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK" "$BIN"
}
trap cleanup EXIT

# Starts `$@` in a shell in the session, in $WORK, with a clean environment for the editor.
start_session() {
  tmx new-session -d -x "${E2E_COLUMNS:-80}" -y "${E2E_ROWS:-25}" -s main -c "$WORK" \
    "env -u WUP_PRINTER PS1='$ ' PATH='$BIN:$PATH' TERM=${E2E_TERM:-tmux-256color} WUP_DRIVE_C=$WORK bash --norc --noprofile"
  tmx set-option -t main remain-on-exit on >/dev/null
  wait_for_prompt
  [ $# -gt 0 ] && type_line "$@"
  return 0
}

wait_for_prompt() { wait_for '\$ *$'; }

# Clears the shell's screen and waits until it shows the prompt alone, so that what is typed
# next is never echoed before the clearing.
clear_screen() {
  type_line clear
  local tries=0
  until [ "$(screen | grep -c .)" -eq 1 ] && row 0 | grep -Eq '^\$ *$'; do
    tries=$((tries + 1))
    [ $tries -gt 200 ] && fail "the screen was not cleared"
    sleep 0.1
  done
}

type_line() { tmx send-keys -t main -l "$*"; tmx send-keys -t main Enter; }
keys() { tmx send-keys -t main "$@"; }

screen() { tmx capture-pane -p -t main; }
screen_colours() { tmx capture-pane -p -e -t main; }
row() { screen | sed -n "$(($1 + 1))p"; }

# Waits (at most 20 seconds) until the screen shows the extended regular expression
# ("shown") or no longer does ("gone").
wait_screen() {
  local want="$1" pattern="$2" tries=0 shows
  while :; do
    if screen | grep -Eq -- "$pattern"; then shows=shown; else shows=gone; fi
    [ "$shows" = "$want" ] && return 0
    tries=$((tries + 1))
    [ $tries -gt 200 ] && fail "the screen is not $want: /$pattern/"
    sleep 0.1
  done
}
wait_for() { wait_screen shown "$1"; }
wait_gone() { wait_screen gone "$1"; }

expect_row() {  # row number, extended regular expression
  local text
  text="$(row "$1")"
  echo "$text" | grep -Eq -- "$2" || fail "row $1 is '$text', expected /$2/"
}

# Waits until every row that `$@` lists ("number pattern" lines) matches its extended regular
# expression (the terminal may still be painting), then checks them.
expect_rows_of() {  # command and its arguments
  local tries=0 number pattern
  until "$@" | while read -r number pattern; do
      row "$number" | grep -Eq -- "$pattern" || exit 1
    done; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && break
    sleep 0.1
  done
  "$@" | while read -r number pattern; do expect_row "$number" "$pattern"; done
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2 || true
  exit 1
}

pass() { echo "PASS: $*"; }

# F1, and Enter to the name the save dialog offers.
save_under_its_name() {
  keys F1
  wait_for 'SAVE AS:'
  keys Enter
  wait_gone 'SAVE AS:'
}

# Waits (at most 10 seconds) until the file is there and not empty.
wait_for_file() {  # path, what has failed when it never comes
  local tries=0
  until [ -s "$1" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "$2"
    sleep 0.1
  done
}
