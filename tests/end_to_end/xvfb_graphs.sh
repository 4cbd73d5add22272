#!/usr/bin/env bash
# The program's two graphs in real terminals (xterm as a VT340 for sixel,
# kitty for its own protocol) under a virtual X display: the worked example
# retrieved and calculated shows the results graph in pixels, the data entry
# menu's item 6 the pump curve plot; a key brings back the same text screen
# as before, pixel for pixel, and Ctrl-C leaves no picture. Each graph is
# photographed and its colours checked where its layout puts them, for the
# picture size the terminal's cells give. Skipped where the X server or a
# terminal is missing or cannot start.
set -u
set -f  # the layout's expressions hold stars
prog=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb_kit.sh"

# The default colours: background, outline, foreground, message and graph.
blue=0000AA
yellow=FFFF55
light_green=55FF55
white=FFFFFF
green=00AA00

# How many pixels of a colour the photograph holds, in a region (WxH+X+Y
# of the screen) or in all of it.
count_colour() {
  convert "$work/shot.ppm" ${2:+-crop "$2" +repage} -fuzz 3% -fill black +opaque "#$1" \
    -fill white -opaque "#$1" -format '%[fx:round(mean*w*h)]' info:
}
# The smallest rectangle holding every pixel of a colour: width height x y.
extent_of() {
  convert "$work/shot.ppm" -fuzz 3% -fill black +opaque "#$1" -fill white -opaque "#$1" \
    -bordercolor black -border 1 -format '%@' info: | tr 'x+' '  ' | awk '{ print $1, $2, $3 - 1, $4 - 1 }'
}

# Waits up to thirty seconds for a screen that differs from before.ppm,
# holds still between two photographs and passes a check (a command, none by
# default); that screen is then in shot.ppm.
settle() {
  rm -f "$work/last.ppm"
  for _ in $(seq 100); do
    shoot
    if ! cmp -s "$work/shot.ppm" "$work/before.ppm" && cmp -s "$work/shot.ppm" "$work/last.ppm" &&
      { [ $# = 0 ] || "$@"; }; then
      return 0
    fi
    cp "$work/shot.ppm" "$work/last.ppm"
    sleep 0.2
  done
  return 1
}
# Presses keys (or with -l types a line) and waits for the screen they bring.
step() {
  shoot "$work/before.ppm"
  if [ "$1" = -l ]; then type_line "$2"; else press "$@"; fi
  settle || { fail "nothing came after $*"; return 1; }
}
text_screen() { [ "$(count_colour $blue)" -gt 20000 ]; }
graph_shown() { [ "$(count_colour $green)" -gt 2000 ]; }
no_green() { [ "$(count_colour $green)" = 0 ]; }

# Where the picture is, from the extent of its yellow border (nothing else
# is yellow while a graph is on view): its top left corner ox, oy on the
# screen, its size, and the layout's quantities for that size.
find_picture() {
  local width height
  read -r width height ox oy <<< "$(extent_of $yellow)"
  [ $((width % 80)) = 0 ] && [ $((height % 24)) = 0 ] ||
    fail "$1: the picture is $width x $height at ($ox, $oy), not 80 x 24 cells"
  X=$((width - 1))
  Y=$((height - 1))
  s=$(( width / 640 < height / 350 ? width / 640 : height / 350 ))
  [ "$s" -ge 1 ] || s=1
  # A picture smaller than the layout's design size is drawn larger and
  # reduced, so its lines may stand a pixel off the positions computed here.
  exact=yes
  [ "$width" -ge 640 ] && [ "$height" -ge 350 ] || exact=no
  echo "$terminal: $1 is $width x $height pixels at ($ox, $oy), scale $s, exact positions $exact"
}
# A coordinate of the layout, truncated: an expression in X, Y, W, V and s.
at() { awk -v X="$X" -v Y="$Y" -v W="$W" -v V="$V" -v s="$s" "BEGIN { printf \"%d\", ($1) }"; }
# The colour at a point of the picture given as two expressions.
expect() {
  local x y colour
  x=$(at "$1"); y=$(at "$2")
  colour=$(colour_at $((ox + x)) $((oy + y)))
  same_colour "$colour" "$3" || fail "$4 at ($x, $y) [$1, $2] is $colour, not $3"
}
# Some pixels of a colour in a region of the picture given as expressions.
expect_some() {
  local left top right bottom
  left=$(at "$1"); top=$(at "$2"); right=$(at "$3"); bottom=$(at "$4")
  [ "$(count_colour "$5" "$((right - left))x$((bottom - top))+$((ox + left))+$((oy + top))")" -gt 0 ] ||
    fail "no $6 ($5) between ($left, $top) and ($right, $bottom)"
}
# The lines of the plot geometry's axes, one pixel wide times s, with the
# graph colour on either side of each; W and V give the plot area.
expect_axes() {
  local y
  for y in 0.5*V 0.7*V; do
    expect "W/10" "$y" $yellow "head axis"
    expect "int(W/10) - int((s-1)/2) - 1" "$y" $green "left of the head axis"
    expect "int(W/10) + int(s/2) + 1" "$y" $green "right of the head axis"
  done
  local x
  for x in 0.3*W 0.6*W; do
    expect "$x" "9*V/10" $yellow "flow axis"
    expect "$x" "int(9*V/10) - int((s-1)/2) - 1" $green "above the flow axis"
    expect "$x" "int(9*V/10) + int(s/2) + 1" $green "below the flow axis"
  done
}
# The four screen border lines, three pixels wide times s.
expect_border() {
  expect 0 0.3*Y $yellow "left border"
  expect 0.75*X 0 $yellow "top border"
  expect X 0.45*Y $yellow "right border"
  expect 0.25*X Y $yellow "bottom border"
}

# The plot in the upper left quarter, filled in the graph colour and framed,
# the right half on the background; the traces drawn inside the plot.
check_results_graph() {
  find_picture "the results graph"
  W=$(awk -v X=$X 'BEGIN { print X / 2 }')
  V=$(awk -v Y=$Y 'BEGIN { print Y / 2 }')
  local point
  for point in "0.95*W 0.3*V" "0.05*W 0.5*V" "0.5*W 0.6*V" "0.5*W 0.95*V" "int(W)-int((3*s-1)/2)-1 V/2" "W/2 int(V)-int((3*s-1)/2)-1"; do
    expect $point $green "filled plot area"
  done
  if [ $exact = yes ]; then
    expect_border
    expect W 0.3*V $yellow "divider"
    expect "int(W)-int((3*s-1)/2)" 0.3*V $yellow "divider's left edge"
    expect 0.3*W V $yellow "divider below the plot"
    expect_axes
  fi
  for point in "0.75*X 0.45*Y" "0.9*X 0.3*Y" "0.6*X 0.5*Y"; do
    expect $point $blue "background of the right half"
  done
  expect_some 0.15*W 0.1*V 0.88*W 0.7*V $yellow "pump curve"
  expect_some 0.15*W 0.1*V 0.88*W 0.7*V $white "efficiency curve"
  expect_some 0.15*W 0.1*V 0.88*W 0.7*V $light_green "operating point lines"
}

# The whole screen is the plot, on the graph colour.
check_pump_curve_plot() {
  find_picture "the pump curve plot"
  W=$X
  V=$Y
  local point
  for point in "0.05*X 0.5*Y" "0.95*X 0.3*Y" "0.5*X 0.6*Y" "0.15*X 0.95*Y" "X-int((3*s-1)/2)-1 0.5*Y"; do
    expect $point $green "background"
  done
  if [ $exact = yes ]; then
    expect_border
    expect_axes
  fi
  expect_some 0.15*X 0.1*Y 0.88*X 0.7*Y $yellow "pump curve"
  expect_some 0.15*X 0.1*Y 0.88*X 0.7*Y $white "efficiency curve"
  expect_some 0.15*X 0.1*Y 0.88*X 0.7*Y $light_green "data point circles"
}

# A key closes the graph: the text screen from before it, pixel for pixel.
close_graph() {
  shoot "$work/before.ppm"
  press x
  settle no_green || fail "$1: the graph's colour is still on the screen"
  [ "$(compare -metric AE "$work/shot.ppm" "$2" null: 2>&1)" = 0 ] ||
    fail "$1: the screen differs from the one before the graph in $(compare -metric AE "$work/shot.ppm" "$2" null: 2>&1) pixels"
}

# Ctrl-C on a graph: the shell takes commands again, with no colour of the
# program's left anywhere.
check_interrupted() {
  press ctrl+c
  local back="$work/$terminal.back" i
  rm -f "$back"
  for i in $(seq 100); do
    [ -e "$back" ] && break
    [ $((i % 20)) = 1 ] && type_line "echo > $back"
    sleep 0.1
  done
  [ -e "$back" ] || { fail "$1: no shell after Ctrl-C"; return; }
  sleep 0.5
  shoot
  local colour
  for colour in $green $yellow $light_green $blue; do
    [ "$(count_colour $colour)" = 0 ] || fail "$1: $(count_colour $colour) pixels of $colour left after Ctrl-C"
  done
}

start_program() {
  shoot "$work/before.ppm"
  type_line "cd '$1' && COLORTERM=truecolor '$prog'"
  settle text_screen || { fail "the program did not start"; return 1; }
}
retrieve_worked_example() {
  step 1 && step 3 && step -l WORKED.DAT && step x && step 8
}

run_terminal() {
  open_terminal "$@" || return 1
  local case_dir="$work/$terminal-case"
  mkdir "$case_dir"
  printf '4\r\n\r 250.00    0.00\r\n\r 240.00  100.00\r\n\r 210.00  200.00\r\n\r 150.00  300.00\r\n\r2\r\n\r3450.0\r\n\r  15.00\r\n\r  80.00\r\n\r  40.00\r\n\r' \
    > "$case_dir/WORKED.DAT"

  start_program "$case_dir" && retrieve_worked_example && step 2 || { kill "$terminal_pid"; return; }
  cp "$work/shot.ppm" "$work/calculation-menu.ppm"
  press 1
  if settle graph_shown; then
    check_results_graph
    close_graph "the results graph" "$work/calculation-menu.ppm"
  else
    fail "no results graph"
  fi

  step 8 && step 1 || { kill "$terminal_pid"; return; }
  cp "$work/shot.ppm" "$work/data-entry-menu.ppm"
  shoot "$work/before.ppm"
  press 6
  if settle graph_shown; then
    check_pump_curve_plot
    close_graph "the pump curve plot" "$work/data-entry-menu.ppm"
  else
    fail "no pump curve plot"
  fi

  shoot "$work/before.ppm"
  press 6
  if settle graph_shown; then check_interrupted "the pump curve plot"; else fail "no second pump curve plot"; fi

  start_program "$case_dir" && retrieve_worked_example && step 2 || { kill "$terminal_pid"; return; }
  press 1
  if settle graph_shown; then check_interrupted "the results graph"; else fail "no results graph after a restart"; fi

  kill "$terminal_pid" 2>/dev/null
  wait "$terminal_pid" 2>/dev/null
  echo "checked in $terminal"
}

run_each_terminal

if [ "$failures" -gt 0 ]; then
  echo "$failures graph check(s) failed"
  exit 1
fi
skip_terminals
echo "graph checks passed"
