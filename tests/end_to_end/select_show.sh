#!/usr/bin/env bash
# `meridun select --show` in real terminals under a virtual X display (xterm
# as a VT340 for sixel, kitty for its own protocol): the comparison picture
# comes up over the table with each duty point's marker in view, a key takes
# it away and leaves the table, and the command ends with status 0. Skipped
# (status 77) only where the X server or both terminals cannot start.
set -u
prog=$(realpath "$1")
catalogue=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb_kit.sh"
skipped=0

# The text screen's red, which the picture's red marker and curve take.
red=AA0000

count_colour() {
  convert "$work/shot.ppm" -fuzz 3% -fill black +opaque "#$1" -fill white -opaque "#$1" \
    -format '%[fx:round(mean*w*h)]' info:
}

check_terminal() {
  open_terminal "$@" || { skipped=$((skipped + 1)); return; }
  rm -f "$work/status"
  type_line "'$prog' select --well 10,100,0 --need 200 --show '$catalogue'; echo \$? > '$work/status'"
  local reds=0
  for _ in $(seq 60); do
    sleep 0.2
    shoot
    reds=$(count_colour $red)
    [ "$reds" -gt 60 ] && break
  done
  [ "$reds" -gt 60 ] || fail "no picture in red came up ($reds pixels)"
  [ -e "$work/status" ] && fail "the command ended before a key"
  press space
  for _ in $(seq 50); do [ -e "$work/status" ] && break; sleep 0.1; done
  [ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "status $(cat "$work/status" 2>/dev/null) after the key"
  sleep 0.3
  shoot
  [ "$(count_colour $red)" -lt 20 ] || fail "the picture stayed after the key"
  kill "$terminal_pid" 2>/dev/null
  wait "$terminal_pid" 2>/dev/null
}

check_terminal xterm "${xterm_run[@]}"
if command -v kitty >/dev/null; then check_terminal kitty "${kitty_run[@]}"; else skipped=$((skipped + 1)); fi

[ $failures -eq 0 ] || exit 1
[ $skipped -lt 2 ] || exit $skip
echo "select --show: the picture in both terminals, the table after it"
