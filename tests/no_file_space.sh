#!/bin/sh
# Runs a test program in a fresh directory that holds an old "pump.ini" and
# where no file may grow past zero bytes, as on a full disk. SIGXFSZ is
# ignored, so a write that would grow a file fails with EFBIG instead.
set -eu
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '0 15 14 11 4 13 0.001 500 500\r\n' > "$dir/pump.ini"
cd "$dir"
trap '' XFSZ
(ulimit -f 0 && exec "$@")
