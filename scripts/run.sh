#!/usr/bin/env bash
# Builds WUP (installing any missing build dependency) and starts it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
echo "Checking the build dependencies ..." >&2
"$root/scripts/install-deps.sh" >&2
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
echo "Building WUP in $root/build (the first build takes a minute) ..." >&2
if ! { cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
       cmake --build "$root/build" --target wup wup_help_file; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "The build failed; the messages above say why." >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
echo "Starting $root/build/src/wup $*" >&2
exec "$root/build/src/wup" "$@"
