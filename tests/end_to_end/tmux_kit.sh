# What the tmux tests share: a tmux server of their own, the failures they
# count, and waits on what the pane shows. A script sets `session` (the pane's
# name) and sources this file; the server's socket is private to the script.
. "$(dirname "${BASH_SOURCE[0]}")/skip_kit.sh"
require_tool tmux tmux

socket="meridun-$session-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pane() { tm capture-pane -p -t "$session"; }

# Waits up to five seconds for the pane to show a text.
wait_for() {
  for _ in $(seq 50); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "--- pane while waiting for: $1"; pane; echo "---"
  return 1
}

# Types a line at a prompt once the prompt is on view.
answer() {
  wait_for "$1" || fail "no prompt: $1"
  tm send-keys -t "$session" -l -- "$2"
  tm send-keys -t "$session" Enter
}

# From the main menu: the worked example's curve (2 stages, 3450 RPM) and its
# well (15 GPM/ft, 80 ft, 40 psi) through the data entry menu, and back.
enter_worked_example() {
  tm send-keys -t "$session" 1
  wait_for 'File operations/ data entry...' || fail "no data entry menu"
  tm send-keys -t "$session" 1
  answer 'Enter number of pump curve points to enter, up to twenty>' 4
  local point=1 pair
  for pair in "250 0" "240 100" "210 200" "150 300"; do
    set -- $pair
    answer "Enter H $point in feet>" "$1"
    answer "Enter Q $point in GPM>" "$2"
    point=$((point + 1))
  done
  answer 'Enter number of stages>' 2
  answer 'Enter motor RPM>' 3450
  wait_for 'File operations/ data entry...' || fail "no data entry menu after the curve"
  tm send-keys -t "$session" 2
  answer 'Enter specific capacity in GPM/foot>' 15
  answer 'Enter standing water level in feet>' 80
  answer 'Enter pressure at discharge in psi>' 40
  wait_for 'File operations/ data entry...' || fail "no data entry menu after the well data"
  tm send-keys -t "$session" 8
  wait_for 'Enter a selection...' || fail "no main menu after data entry"
}

# The script's verdict, as its exit status.
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures $1 check(s) failed"
    exit 1
  fi
  echo "$1 checks passed"
  exit 0
}
