#!/usr/bin/env python3
"""Key press to the results graph in a real terminal, to the last byte.

Runs the program on a pseudo-terminal of 80 x 25 cells sized so that the
picture over the text area (80 x 24 cells, ending above the last row) is
640 x 480, or the size given. The pseudo-terminal answers nothing by itself:
this script answers the program's questions as a terminal with pixels would,
the device attributes with sixel (4) listed and the largest sixel picture as
the window's size, or also the kitty graphics query with OK.
It retrieves the worked example from a temporary directory, opens the
calculation menu and then, many times over, writes the key of "Calculate and
display results" and times until the last byte of the picture has arrived
(the cursor put back at the top left after the picture's terminator), then
closes the graph with a key. Prints the minimum, median and maximum in
milliseconds and the bytes of the picture.

    bench/graph_latency.py build/meridun [sixel|kitty] [runs] [WIDTHxHEIGHT]
"""
import fcntl
import os
import pty
import re
import select
import statistics
import struct
import sys
import tempfile
import termios
import time

WORKED_EXAMPLE = (b"4\r\n\r 250.00    0.00\r\n\r 240.00  100.00\r\n\r 210.00  200.00\r\n\r 150.00  300.00\r\n\r"
                  b"2\r\n\r3450.0\r\n\r  15.00\r\n\r  80.00\r\n\r  40.00\r\n\r")
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
SIXEL_GEOMETRY_QUERY = b"\x1b[?2;1;0S"
KITTY_QUERY = re.compile(rb"\x1b_Gi=(\d+),[^\x1b]*a=q")
PICTURE_START = {"sixel": b"\x1bP", "kitty": b"\x1b_Ga=T"}
PICTURE_END = b"\x1b\\\x1b[1;1H"  # the terminator, then the cursor back home
SETTLE_S = 0.2  # no byte for this long: the program waits for a key
TIMEOUT_S = 5.0
COLUMNS, ROWS, PICTURE_ROWS = 80, 25, 24


class Terminal:
    def __init__(self, argv, directory, protocol, width, height):
        self.protocol = protocol
        self.window = (COLUMNS * (width // COLUMNS), ROWS * (height // PICTURE_ROWS))
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(directory)
            env = dict(os.environ, TERM="xterm-256color")
            env.pop("COLORTERM", None)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ,
                    struct.pack("HHHH", ROWS, COLUMNS, self.window[0], self.window[1]))

    def answer(self, output):
        """The replies a terminal with pixels gives to what the program asked."""
        match = KITTY_QUERY.search(output)
        if match and self.protocol == "kitty":
            os.write(self.fd, b"\x1b_Gi=" + match.group(1) + b";OK\x1b\\")
        if SIXEL_GEOMETRY_QUERY in output and self.protocol == "sixel":
            os.write(self.fd, b"\x1b[?2;0;%d;%dS" % self.window)
        if DEVICE_ATTRIBUTES_QUERY in output:
            os.write(self.fd, b"\x1b[?62;4;22c" if self.protocol == "sixel" else b"\x1b[?62;22c")

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        chunk = os.read(self.fd, 1 << 20)
        self.answer(chunk)
        return chunk

    def send(self, text):
        os.write(self.fd, text.encode())
        return time.perf_counter()

    def settle(self):
        """Everything until the program has been quiet for SETTLE_S."""
        buffer = b""
        while True:
            chunk = self.read(SETTLE_S)
            if chunk is None:
                return buffer
            buffer += chunk

    def picture(self):
        """The bytes up to the picture's last one, and when that came."""
        deadline = time.perf_counter() + TIMEOUT_S
        buffer = b""
        start = PICTURE_START[self.protocol]
        while True:
            at = buffer.find(start)
            if at >= 0 and buffer.find(PICTURE_END, at) >= 0:
                return buffer[at:], time.perf_counter()
            chunk = self.read(max(deadline - time.perf_counter(), 0))
            if chunk is None:
                raise SystemExit("timed out waiting for the picture after %r" % buffer[-300:])
            buffer += chunk

    def type(self, text):
        self.send(text)
        return self.settle()


def main():
    program = os.path.abspath(sys.argv[1])
    protocol = sys.argv[2] if len(sys.argv) > 2 else "sixel"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    width, height = (int(n) for n in (sys.argv[4] if len(sys.argv) > 4 else "640x480").split("x"))
    if protocol not in PICTURE_START:
        raise SystemExit("the protocol is sixel or kitty")
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "WORKED.DAT"), "wb") as case:
            case.write(WORKED_EXAMPLE)
        term = Terminal([program], directory, protocol, width, height)
        term.settle()
        for keys in ["1", "3", "WORKED.DAT\r", "x", "8", "2"]:
            term.type(keys)
        times = []
        size = 0
        for _ in range(runs):
            start = term.send("1")
            shown, end = term.picture()
            size = len(shown)
            times.append((end - start) * 1000.0)
            term.type("x")
        if protocol == "sixel" and b'"1;1;%d;%d' % (width, height) not in shown:
            raise SystemExit("the picture is not %d x %d: %r" % (width, height, shown[:40]))
        if protocol == "kitty" and b"s=%d,v=%d" % (width, height) not in shown:
            raise SystemExit("the picture is not %d x %d: %r" % (width, height, shown[:60]))
        term.send("84")
        os.waitpid(term.pid, 0)
    print("key press to the last byte of the results graph (%s, %d x %d, %d bytes), %d runs: "
          "min %.2f ms, median %.2f ms, max %.2f ms"
          % (protocol, width, height, size, runs, min(times), statistics.median(times), max(times)))


if __name__ == "__main__":
    main()
