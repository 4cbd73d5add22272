"""The program on a pseudo-terminal of its own, for the latency benchmarks.

The pseudo-terminal answers nothing by itself; a benchmark that must answer
the program's questions as a terminal would overrides answer(), which sees
every chunk the program writes as it is read.
"""
import fcntl
import os
import pty
import select
import struct
import termios
import time

FRAME_END = b"\x1b[?2026l"  # the end of a frame's synchronized output
SETTLE_S = 0.2  # no byte for this long: the program waits for a key
TIMEOUT_S = 5.0
COLUMNS, ROWS = 80, 25
READ_BYTES = 1 << 20


class PtyTerminal:
    def __init__(self, argv, directory=None, cell=(0, 0)):
        """Starts argv in directory on a terminal of 80 x 25 cells of cell pixels."""
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            if directory is not None:
                os.chdir(directory)
            env = dict(os.environ, TERM="xterm-256color")
            env.pop("COLORTERM", None)
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ,
                    struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * cell[0], ROWS * cell[1]))

    def answer(self, output):
        """What the terminal replies to output; a bare pseudo-terminal, nothing."""

    def read(self, timeout):
        """The next chunk the program writes, answered, or None after timeout seconds."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        chunk = os.read(self.fd, READ_BYTES)
        self.answer(chunk)
        return chunk

    def send(self, text):
        """Types text; the time just after it was written."""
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

    def type(self, text):
        self.send(text)
        return self.settle()

    def until(self, done, waiting_for):
        """The bytes read until done(bytes) holds, and when the last of them came."""
        deadline = time.perf_counter() + TIMEOUT_S
        buffer = b""
        while not done(buffer):
            chunk = self.read(max(deadline - time.perf_counter(), 0))
            if chunk is None:
                raise SystemExit("timed out waiting for %s after %r" % (waiting_for, buffer[-300:]))
            buffer += chunk
        return buffer, time.perf_counter()

    def frames(self, count):
        """The bytes up to the end of the count-th frame, and when its last byte came."""
        return self.until(lambda buffer: buffer.count(FRAME_END) >= count, "%d frames" % count)
