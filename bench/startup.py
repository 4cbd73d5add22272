#!/usr/bin/env python3
"""Start-up: exec to the last byte of the first frame, against cat.

Starts the program on a pseudo-terminal of 80 x 25 many times and times from
just before the fork to the last byte of its first frame (the end of
synchronized output), then, as the anchor, cat of a file holding those same
bytes on the same kind of pseudo-terminal. The program is ended with Ctrl-C
after each start, unanswered. Prints the medians and their ratio (goal: at
or under 1.0) and how the program is linked.

    bench/startup.py build/meridun [runs]
"""
import fcntl
import os
import pty
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

FRAME_END = b"\x1b[?2026l"
GOAL = 1.0
TIMEOUT_S = 5.0


def run_once(argv, end, directory):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.execvpe(argv[0], argv, dict(os.environ, TERM="xterm-256color"))
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 640, 500))
    buffer = b""
    deadline = start + TIMEOUT_S
    while end not in buffer:
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:
            break
        if not chunk or time.perf_counter() > deadline:
            break
        buffer += chunk
    elapsed = (time.perf_counter() - start) * 1000.0
    try:
        os.kill(pid, signal.SIGINT)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    if end not in buffer:
        raise SystemExit("no end of the first frame from %s: %r" % (argv[0], buffer[-200:]))
    return elapsed, buffer[:buffer.index(end) + len(end)]


def main():
    program = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    with tempfile.TemporaryDirectory() as directory:
        _, frame = run_once([program], FRAME_END, directory)
        path = os.path.join(directory, "frame")
        with open(path, "wb") as out:
            out.write(frame)
        cat = subprocess.run(["sh", "-c", "command -v cat"], capture_output=True, text=True).stdout.strip()
        ours, anchor = [], []
        for _ in range(runs):  # interleaved, so that the machine's load falls on both alike
            ours.append(run_once([program], FRAME_END, directory)[0])
            anchor.append(run_once([cat, path], FRAME_END, directory)[0])
    linked = subprocess.run(["file", "-b", program], capture_output=True, text=True).stdout.split(",")[:2]
    ratio = statistics.median(ours) / statistics.median(anchor)
    print("exec to the last byte of the first frame (%d bytes), %d runs: median %.3f ms; cat of the same bytes: "
          "median %.3f ms; ratio %.2f (goal at or under %.1f): %s; the program is%s"
          % (len(frame), runs, statistics.median(ours), statistics.median(anchor), ratio, GOAL,
             "met" if ratio <= GOAL else "MISSED", ",".join(linked)))


if __name__ == "__main__":
    main()
