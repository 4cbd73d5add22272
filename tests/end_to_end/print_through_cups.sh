#!/usr/bin/env bash
# Prints the report from the program in a real terminal through the real print
# system: a cupsd of the test's own, a queue that writes PDF files, made the
# default destination. Skipped (77) only where no cupsd can run here.
set -u
bin=$(realpath "$1")
skip() { echo "SKIP: $*"; exit 77; }
PATH="$PATH:/usr/sbin:/sbin"  # cupsd and lpadmin
for tool in cupsd lpadmin lpstat lp tmux; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is not installed"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
[ -f "$ppd" ] || skip "the cups-pdf driver is not installed"

work=$(mktemp -d)
# The filters run as the lp user and must reach the spool under it.
chmod 755 "$work"
mkdir -p "$work/etc" "$work/spool" "$work/cache" "$work/run" "$work/log" "$work/tmp"
chmod 1777 "$work/tmp"
socket="meridun-print-$$"
tm() { tmux -L "$socket" -f /dev/null "$@"; }
cupsd_pid=
pdf_dir="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
marker="$work/marker"
cleanup() {
  tm kill-server >/dev/null 2>&1
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  # Only the PDF this test made goes.
  [ -d "$pdf_dir" ] && find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$marker" -delete 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/etc/cups-files.conf" <<CONF
ServerRoot $work/etc
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/run
TempDir $work/tmp
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
CONF
cat > "$work/etc/cupsd.conf" <<CONF
Listen $work/cups.sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" > "$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
for _ in $(seq 50); do
  [ -S "$work/cups.sock" ] && break
  kill -0 "$cupsd_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$cupsd_pid" 2>/dev/null || [ ! -S "$work/cups.sock" ]; then
  cat "$work/log/cupsd.out" "$work/log/error_log" 2>/dev/null
  cupsd_pid=
  skip "cupsd cannot run here"
fi
# Every print command of this test, the program's lp included, talks to this cupsd.
export CUPS_SERVER="$work/cups.sock"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
lpadmin -p MeridunPDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || fail "lpadmin could not add the queue"
lpadmin -d MeridunPDF || fail "lpadmin could not make the queue the default"
lpstat -d | grep -qF MeridunPDF || fail "the queue is not the default: $(lpstat -d)"

pane() { tm capture-pane -p -t print; }
wait_for() {
  for _ in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "--- pane while waiting for: $1"; pane; echo "---"
  return 1
}

touch "$marker"
sleep 1  # file times in whole seconds on some file systems
tm new-session -d -s print -x 80 -y 25 "$bin" || fail "tmux did not start"
wait_for 'Enter a selection...' || fail "no main menu"
tm send-keys -t print 2
wait_for 'Calculation Menu...' || fail "no calculation menu"
tm send-keys -t print 7
wait_for 'Results have been sent to printer...' || fail "the report was not sent"

# The job leaves the queue as completed and its PDF appears.
completed=
for _ in $(seq 300); do
  if lpstat -W completed -o MeridunPDF 2>/dev/null | grep -q '^MeridunPDF-'; then
    completed=yes
    break
  fi
  sleep 0.1
done
[ -n "$completed" ] || fail "the job did not complete: $(lpstat -o 2>&1)"
pdf=
for _ in $(seq 100); do
  pdf=$(find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$marker" 2>/dev/null | head -n 1)
  [ -n "$pdf" ] && [ -s "$pdf" ] && break
  sleep 0.1
done
if [ -z "$pdf" ]; then
  fail "no PDF appeared in $pdf_dir"
else
  head -c 5 "$pdf" | grep -q '%PDF-' || fail "$pdf is not a PDF"
  # The PDF queue names its file after the job's title.
  case "$(basename "$pdf")" in
    MERIDUN_results*) ;;
    *) fail "the job is not titled MERIDUN results: $pdf" ;;
  esac
fi

# With the queue gone, lp refuses, and the program says so without a hang.
lpadmin -x MeridunPDF || fail "lpadmin could not remove the queue"
tm send-keys -t print 7
wait_for 'Print error, check printer and redo...' || fail "no print error without a destination"
tm send-keys -t print m q

if [ "$failures" -gt 0 ]; then
  echo "--- cupsd log"; tail -n 30 "$work/log/error_log" 2>/dev/null
  echo "$failures print check(s) failed"
  exit 1
fi
echo "print checks passed"
