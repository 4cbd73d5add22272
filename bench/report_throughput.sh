#!/usr/bin/env bash
# Cases a second through `meridun report --csv` in one process: 10,000 case
# files of 4 to 20 points, written here first, as they are and then with an
# efficiency block and sized against a lift, two pipes and a tariff; and the
# time of one PNG of 1280x960 through `meridun graph`, best of five.
set -eu
bin=${1:-build/meridun}
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

python3 - <<'PY'
import random
random.seed(7)
for i in range(10000):
    n = 4 + i % 17
    end = random.uniform(20, 400)
    shut = random.uniform(100, 600)
    lines = [f"{n}\r\n\r"]
    for k in range(n):
        q = end * k / (n - 1)
        h = shut * (1 - 0.6 * (q / end) ** 2)
        lines.append(f"{h:7.2f} {q:7.2f}\r\n\r")
    lines.append(f"{random.randint(1, 6)}\r\n\r3450.0\r\n\r")
    lines.append(f"{random.uniform(2, 40):7.2f}\r\n\r{random.uniform(10, 60):7.2f}\r\n\r{random.uniform(0, 40):7.2f}\r\n\r")
    with open(f"case{i:05d}.dat", "w", newline="") as f:
        f.write("".join(lines))
    # Efficiency from 0 at shut-off to 75 % at two thirds of the curve, 56 % at its end.
    block = ["efficiency\r\n\r"]
    for k in range(n):
        x = k / (n - 1)
        block.append(f"{112.5 * x * (2 - 1.5 * x):6.2f}\r\n\r")
    with open(f"sized{i:05d}.dat", "w", newline="") as f:
        f.write("".join(lines) + "".join(block))
PY

seconds() { date +%s.%N; }
# One run of report --csv over a set of files; prints the cases a second.
throughput() {
  local label=$1 pattern=$2
  shift 2
  local start end rows
  start=$(seconds)
  set +e
  "$bin" report --csv "$@" $pattern > report.csv 2> failures.txt
  set -e
  end=$(seconds)
  rows=$(($(wc -l < report.csv) - 1))
  python3 -c "import sys; s=float(sys.argv[2])-float(sys.argv[1]); print(f'{sys.argv[4]}: 10000 cases ({int(sys.argv[3])} solved) in {s:.3f} s, {10000/s:.0f} cases per second')" "$start" "$end" "$rows" "$label"
}
throughput "report --csv" 'case*.dat'
throughput "report --csv, sized (lift, 2 pipes, efficiency, tariff)" 'sized*.dat' \
  --lift 20 --pipe 150,2 --pipe 300,1.5,150 --fittings 25 --hours 1500 --price 0.14

best=
for _ in 1 2 3 4 5; do
  start=$(seconds)
  "$bin" graph case00000.dat -o graph.png --size 1280x960 2>/dev/null || true
  end=$(seconds)
  t=$(python3 -c "import sys; print(f'{(float(sys.argv[2])-float(sys.argv[1]))*1000:.1f}')" "$start" "$end")
  if [ -z "$best" ] || python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < float(sys.argv[2]) else 1)" "$t" "$best"; then best=$t; fi
done
echo "graph 1280x960 PNG: best of five $best ms for the whole process"
