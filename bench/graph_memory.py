#!/usr/bin/env python3
"""Resident memory after a graph at the largest size, sixel and kitty.

Runs the program as bench/graph_latency.py does, on a pseudo-terminal of
cells 51 x 128 pixels, so that the results graph is 4080 x 3072 pixels;
shows the graph once, closes it with a key and reads the program's resident
set (VmRSS) and its peak (VmHWM) from /proc, with the resident set before
the graph as the anchor. Goal: under 10 MB resident after the graph.

    bench/graph_memory.py build/meridun [sixel|kitty]
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import graph_latency  # noqa: E402

GOAL_KB = 10 * 1024
CELL = (51, 128)


def memory_kb(pid):
    fields = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value.split()[0] if value.split() else "0"
    return int(fields["VmRSS"]), int(fields["VmHWM"])


def main():
    program = os.path.abspath(sys.argv[1])
    protocol = sys.argv[2] if len(sys.argv) > 2 else "sixel"
    with tempfile.TemporaryDirectory() as directory:
        term = graph_latency.open_graph_menu(program, directory, protocol, CELL)
        before, _ = memory_kb(term.pid)
        term.send("1")
        shown, _ = term.picture()
        size = graph_latency.picture_size(shown, protocol)
        term.type("x")
        after, peak = memory_kb(term.pid)
        term.send("84")
        os.waitpid(term.pid, 0)
    print("resident memory after a %s graph of %d x %d (%d bytes): %.1f MB (peak %.1f MB); before the graph "
          "%.1f MB; goal under %.0f MB: %s"
          % (protocol, size[0], size[1], len(shown), after / 1024, peak / 1024, before / 1024, GOAL_KB / 1024,
             "met" if after < GOAL_KB else "MISSED"))


if __name__ == "__main__":
    main()
