#!/usr/bin/env bash
# Shows a known picture through the program's pixel output in real terminals
# (xterm as a VT340 for sixel, kitty for its own protocol) under a virtual X
# display, photographs the screen and checks the colours: the picture while
# it is shown, again after Ctrl-Z and fg and after a resize, and none of it
# once a key, or Ctrl-C, has closed it; and what each terminal answered of
# itself. Skipped where the X server or a terminal is missing or cannot start.
set -u
prog=$1
work=$(mktemp -d)
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb_kit.sh"

is_picture_colour() { same_colour "$1" FF5555 || same_colour "$1" 55FFFF || same_colour "$1" FFFF55; }

# Waits up to ten seconds for a line in the program's log.
wait_log() {
  for _ in $(seq 100); do
    [ "$(grep -c -- "$1" "$log" 2>/dev/null)" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  return 1
}
press() { xdotool mousemove 100 100 key --delay 50 "$@"; }
type_line() { xdotool mousemove 100 100 type --delay 20 "$1"; xdotool key Return; }

# The picture: left half light red, right half light cyan, in a yellow frame
# of four pixels; the text screen behind it blue (true colour, so exact).
check_picture() {
  local size width height
  size=$(grep '^shown' "$log" | tail -n 1)
  width=$(echo "$size" | cut -d' ' -f2)
  height=$(echo "$size" | cut -d' ' -f3)
  shoot
  same_colour "$(colour_at $((width / 4)) $((height / 2)))" FF5555 ||
    fail "$1: left half is $(colour_at $((width / 4)) $((height / 2))), not light red"
  same_colour "$(colour_at $((width * 3 / 4)) $((height / 2)))" 55FFFF ||
    fail "$1: right half is $(colour_at $((width * 3 / 4)) $((height / 2))), not light cyan"
  local x frame=no
  for x in $(seq 0 12); do same_colour "$(colour_at "$x" $((height / 2)))" FFFF55 && frame=yes; done
  [ $frame = yes ] || fail "$1: no yellow frame at the left edge"
}
check_no_picture() {
  shoot
  local point colour
  for point in "100 100" "380 150" "200 300" "600 300" "3 150"; do
    colour=$(colour_at $point)
    is_picture_colour "$colour" && fail "$1: picture left at $point ($colour)"
  done
}

# What each terminal says of itself when the program asks: its protocol,
# its palette (xterm's red is CD0000 unless configured), its name.
check_traits() {
  local want
  case $terminal in
    xterm) want=("sixel=1" "kitty=0" "palette=1" "red=CD0000" "version=XTerm(") ;;
    kitty) want=("sixel=0" "kitty=1" "palette=1" "version=kitty(") ;;
  esac
  for field in "${want[@]}"; do
    [[ " $1" == *" $field"* ]] || fail "the terminal's answers read as '$1', without $field"
  done
}

run_terminal() {
  open_terminal "$@" || return 1
  local pid=$terminal_pid
  log="$work/$terminal.log"

  type_line "COLORTERM=truecolor $prog $log"
  wait_log text || { fail "the program did not start: $(cat "$log" 2>/dev/null)"; kill $pid; return; }
  sleep 0.5
  shoot
  same_colour "$(colour_at 200 150)" 0000AA || fail "text screen is $(colour_at 200 150), not blue"

  press x
  wait_log shown || { fail "no picture: $(cat "$log")"; kill $pid; return; }
  sleep 1
  check_picture "shown"
  check_traits "$(grep '^traits' "$log" | head -n 1)"

  press x
  wait_log closed || fail "the key did not close the picture"
  sleep 1
  check_no_picture "closed by a key"
  same_colour "$(colour_at 200 150)" 0000AA || fail "text screen not back: $(colour_at 200 150)"
  press x
  wait_log done || fail "the program did not end"

  log="$work/$terminal-again.log"
  type_line "COLORTERM=truecolor $prog $log"
  wait_log text || fail "no second start"
  sleep 0.5
  press x
  wait_log shown || fail "no picture on the second start"
  sleep 1
  press ctrl+z
  sleep 1
  check_no_picture "stopped with Ctrl-Z"
  type_line fg
  wait_log shown 2 || fail "not drawn again after fg"
  sleep 1
  check_picture "after fg"

  # Smaller, so the picture stays at the top left, with fewer cells; then
  # back to the first size, where the text screen fits again.
  local window first cell_width cell_height
  window=$(xdotool search --pid $pid 2>/dev/null | head -n 1)
  [ -n "$window" ] || window=$(xdotool search --class "$terminal" 2>/dev/null | head -n 1)
  first=$(grep '^shown' "$log" | head -n 1)
  cell_width=$(($(echo "$first" | cut -d' ' -f2) / 80))
  cell_height=$(($(echo "$first" | cut -d' ' -f3) / 24))
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window")
  local full_width full_height
  full_width=$(echo "$geometry" | sed -n 's/^WIDTH=//p')
  full_height=$(echo "$geometry" | sed -n 's/^HEIGHT=//p')
  xdotool windowsize "$window" $((full_width - 10 * cell_width)) $((full_height - 5 * cell_height))
  wait_log shown 3 || fail "not drawn again after a resize"
  sleep 1
  check_picture "after a resize"
  [ "$(grep '^shown' "$log" | sed -n 2p)" != "$(grep '^shown' "$log" | sed -n 3p)" ] ||
    fail "the size after the resize is the size before it"
  xdotool windowsize "$window" "$full_width" "$full_height"
  wait_log shown 4 || fail "not drawn again at the first size"
  sleep 1
  check_picture "back at the first size"

  press ctrl+c
  sleep 1
  check_no_picture "ended by Ctrl-C"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  echo "checked in $terminal"
}

run_each_terminal

if [ "$failures" -gt 0 ]; then
  echo "$failures picture check(s) failed"
  exit 1
fi
skip_terminals
echo "picture checks passed"
