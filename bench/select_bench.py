#!/usr/bin/env python3
"""The selection over a large catalogue: 100,000 pumps, stages 1 to 40, one
well. Times `meridun select` on one core with its peak memory, beside a
straightforward numpy implementation of the same selection, and checks that
both rank the same pumps first.

usage: bench/select_bench.py [build/meridun] [PUMPS]
Needs python3 with numpy (Debian package python3-numpy), taskset and GNU time
(Debian package time).
"""
import csv
import os
import random
import resource
import subprocess
import sys
import tempfile
import time

try:
    import numpy as np
except ImportError:
    sys.exit("needs numpy: apt-get install python3-numpy (and run this with /usr/bin/python3)")

WELL = (10.0, 100.0, 20.0)  # GPM/ft, ft, psi
NEED = 60.0                  # GPM
STAGES = (1, 40)
TOP = 10
POINTS = 6
MOTOR_EFFICIENCY = 80.0      # the command's default
KW_PER_HP = 550 * 0.3048 * 4.4482216152605 / 1000


def write_catalogue(path, pumps):
    rng = random.Random(22)
    with open(path, "w", newline="") as f:
        f.write("pump,stages,rpm,flow_gpm,head_ft,efficiency_pct\n")
        for i in range(pumps):
            stages = rng.randint(1, 10)
            rpm = rng.choice((1750.0, 3450.0))
            shut = rng.uniform(15.0, 60.0) * stages
            end = rng.uniform(15.0, 400.0)
            best = rng.uniform(0.45, 0.8) * end
            peak = rng.uniform(40.0, 82.0)
            rows = []
            for k in range(POINTS):
                q = end * k / (POINTS - 1)
                h = shut * (1.0 - 0.85 * (q / end) ** 2)
                e = max(0.0, peak * (1.0 - ((q - best) / best) ** 2))
                rows.append(f"P{i:06d},{stages},{rpm:.0f},{q:.3f},{h:.3f},{e:.2f}\n")
            f.write("".join(rows))


def run_meridun(binary, catalogue, work):
    # GNU time reports the program's own peak: a child forked from this
    # Python would count the interpreter's pages until it runs the program.
    peak_file = os.path.join(work, "peak")
    command = ["/usr/bin/time", "-f", "%M", "-o", peak_file, "taskset", "-c", "0", binary, "select",
               "--well", ",".join(str(v) for v in WELL), "--need", str(NEED),
               "--stages", f"{STAGES[0]}..{STAGES[1]}", "--top", str(TOP), "--csv", catalogue]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    seconds = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode not in (0, 3):
        sys.exit(f"meridun failed ({done.returncode}): {done.stderr}")
    rows = list(csv.DictReader(done.stdout.splitlines()))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    with open(peak_file) as f:
        peak = int(f.read().split()[-1]) / 1024.0
    return seconds, cpu, peak, [(r["pump"], int(r["stages"])) for r in rows]


def fit_cubics(q, y):
    """Least-squares cubics, one a row: the normal equations, solved in a batch."""
    v = np.stack([np.ones_like(q), q, q ** 2, q ** 3], axis=-1)
    a = np.einsum("pki,pkj->pij", v, v)
    b = np.einsum("pki,pk->pi", v, y)
    return np.linalg.solve(a, b[..., None])[..., 0]


def cubic(c, q):
    return c[..., 0] + q * (c[..., 1] + q * (c[..., 2] + q * c[..., 3]))


def numpy_selection(catalogue):
    """The same selection, written plainly: every pump at every stage count."""
    names, stages0, flows, heads, effs = [], [], [], [], []
    with open(catalogue, newline="") as f:
        rows = csv.reader(f)
        next(rows)
        for row in rows:
            if not names or names[-1] != row[0]:
                names.append(row[0])
                stages0.append(float(row[1]))
                flows.append([])
                heads.append([])
                effs.append([])
            flows[-1].append(float(row[3]))
            heads[-1].append(float(row[4]))
            effs[-1].append(float(row[5]))
    q = np.array(flows)
    h = np.array(heads)
    e = np.array(effs)
    s0 = np.array(stages0)
    base = fit_cubics(q, h)        # at the catalogue's stages; head scales with stages
    eff = fit_cubics(q, e)
    end = q[:, -1]
    sc, swl, psi = WELL
    stages = np.arange(STAGES[0], STAGES[1] + 1, dtype=float)
    coef = base[:, None, :] * (stages[None, :, None] / s0[:, None, None])

    def surplus(flow):
        return cubic(coef, flow) - (swl + flow / sc + 2.31 * psi)

    lifts = surplus(np.zeros_like(coef[..., 0])) > 0
    past = surplus(np.broadcast_to(end[:, None], lifts.shape)) > 0
    low = np.zeros(lifts.shape)
    high = np.broadcast_to(end[:, None], lifts.shape).copy()
    for _ in range(60):  # bisection to far below a billionth of the flow
        mid = (low + high) / 2
        up = surplus(mid) > 0
        low = np.where(up, mid, low)
        high = np.where(up, high, mid)
    duty = (low + high) / 2
    reaches = past | (lifts & (duty >= NEED * (1 - 1e-9)))
    first = np.argmax(reaches, axis=1)
    any_reach = reaches.any(axis=1)
    rows = np.arange(len(names))
    chosen = any_reach & ~past[rows, first] & lifts[rows, first]
    index = rows[chosen]
    at = first[chosen]
    flow = duty[index, at]
    head = cubic(coef[index, at], flow)
    effic = np.clip(cubic(eff[index], flow), 0, 100)
    with np.errstate(divide="ignore", invalid="ignore"):
        bhp = np.where(effic > 0, flow * head / (3960 * effic / 100), 0)
    kwh = bhp * KW_PER_HP / (MOTOR_EFFICIENCY / 100) / (flow * 60 / 1000)
    order = np.lexsort((kwh, -effic))[:TOP]
    return [(names[index[i]], int(stages[at[i]])) for i in order]


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/meridun"
    pumps = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    with tempfile.TemporaryDirectory() as work:
        catalogue = os.path.join(work, "catalogue.csv")
        write_catalogue(catalogue, pumps)
        megabytes = os.path.getsize(catalogue) / 1e6
        seconds, cpu, peak, ours = run_meridun(binary, catalogue, work)
        start = time.perf_counter()
        theirs = numpy_selection(catalogue)
        numpy_seconds = time.perf_counter() - start
    print(f"catalogue: {pumps} pumps, {POINTS} points each, {megabytes:.1f} MB; stages {STAGES[0]}..{STAGES[1]}")
    print(f"meridun select: {seconds:.2f} s wall, {cpu:.2f} s CPU on one core, peak memory {peak:.1f} MB "
          f"(goal: under 2 s, under 50 MB)")
    print(f"numpy:          {numpy_seconds:.2f} s wall; meridun is {numpy_seconds / seconds:.1f} times as fast")
    same = ours == theirs
    print(f"top {TOP} the same: {'yes' if same else 'no'}")
    if not same:
        print("meridun:", ours)
        print("numpy:  ", theirs)
    ok = same and seconds < 2.0 and peak < 50.0
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
