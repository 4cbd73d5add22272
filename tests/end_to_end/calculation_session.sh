#!/usr/bin/env bash
# A whole sizing in a real terminal: a case typed in through the data entry
# menu, calculated, changed, calculated again, optimized, calculated, printed
# to a stand-in lp that keeps what it was given.
set -u
bin=$(realpath "$1")
work=$(mktemp -d)
session=calc
. "$(dirname "$0")/tmux_kit.sh"
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

mkdir -p "$work/bin"
cat > "$work/bin/lp" <<FAKE
#!/bin/sh
cat > "$work/report"
echo "request id is desk-1 (1 file(s))"
FAKE
chmod +x "$work/bin/lp"

tm new-session -d -s calc -x 80 -y 25 "cd '$work' && env PATH='$work/bin:$PATH' '$bin'" ||
  { echo "FAIL: tmux did not start"; exit 1; }
wait_for 'Enter a selection...' || { echo "FAIL: no main menu"; exit 1; }

enter_worked_example

tm send-keys -t calc 2
wait_for 'Calculation Menu...' || fail "no calculation menu"
tm send-keys -t calc 1
wait_for 'TABLE OF RESULTS' || fail "no table of results"
pane > "$work/first"
grep -qF 'Total Dynamic Head   =   188.59 feet' "$work/first" || fail "first head"
grep -qF 'Flow Rate            =    242.8 GPM' "$work/first" || fail "first flow"
grep -qF 'Percent of Max Eff.  =    98.70 %' "$work/first" || fail "first percent"
grep -qF 'Press any key to return to calculation menu...' "$work/first" || fail "first status line"
tm send-keys -t calc x
wait_for 'Calculation Menu...' || fail "no menu after the table"

# Three stages lift more than the curve's end can give at 40 psi.
tm send-keys -t calc 2
answer 'Enter the new number of stages (2)>' 3
wait_for '3 stages are now present...' || fail "no stage confirmation"
tm send-keys -t calc 1
wait_for 'TABLE OF RESULTS' || fail "no second table"
pane > "$work/second"
grep -qF '3 stages, 3450.0 RPM' "$work/second" || fail "second stages"
grep -qF 'Flow Rate            =    324.7 GPM' "$work/second" || fail "second flow"
grep -qF 'The pump is operating out of its range!' "$work/second" || fail "no out of range warning"
tm send-keys -t calc x
wait_for 'Calculation Menu...' || fail "no menu after the second table"

tm send-keys -t calc 6
wait_for 'Flow is set for maximum efficiency (266.4 GPM)...' || fail "no optimization"
tm send-keys -t calc 1
wait_for 'TABLE OF RESULTS' || fail "no third table"
pane > "$work/third"
grep -qF 'Outlet Pressure      =    70.75 psi' "$work/third" || fail "optimized pressure"
grep -qF 'Flow Rate            =    266.4 GPM' "$work/third" || fail "optimized flow"
tm send-keys -t calc x
wait_for 'Calculation Menu...' || fail "no menu after the third table"

tm send-keys -t calc 7
wait_for 'Results have been sent to printer...' || fail "not printed"
pane | grep -qF 'request id' && fail "lp's own output reached the screen"
[ "$(head -c 9 "$work/report" | od -An -c | tr -s ' ')" = " R E S U L T S \n \r" ] ||
  fail "the report does not start with its title line: $(head -c 9 "$work/report" | od -An -c)"
grep -qF '3 stages, 3450.0 RPM' "$work/report" || fail "report stages"
grep -qF 'Outlet Pressure      =    70.75 psi' "$work/report" || fail "report pressure"
grep -qF 'Flow Rate            =    266.4 GPM' "$work/report" || fail "report flow"

tm send-keys -t calc 8
wait_for 'Enter a selection...' || fail "no main menu at the end"
tm send-keys -t calc 4

finish "calculation session"
