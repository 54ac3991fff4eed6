"""The answer faults that http_peer.py and kftc_centre.py play with --fault.

--fault <name>=<fault> (repeatable) breaks the answer of the first call of one
script (its file name, "updatevlx32.php") or centre routine
("CP_AdditionalServiceReq"); the calls after it are answered as usual, as a
server that came back. The faults, each as a network of an office PC sees it:

  reset      the request is read, nothing is done, and the connection is
             reset before the first byte of an answer
  drop       the work is done; the answer's headers (its full length
             announced) and half its body go out, then the connection is reset
  cut        the work is done; the full length is announced and only half the
             body goes out before the connection is closed in good order
  timeout    the work is done, then nothing for --fault-silence seconds
             (default 30), past the caller's time-out; then the connection closes
  status500  the work is done, and an error page with status 500 answers
  hangup     the work is done, then the connection closes without a byte of
             the answer
  error      a complete answer of the peer's own failure (a script's failure
             text, the centre's refusal code); nothing is done
  refuse     (the centre) status 400 at once, nothing done: to the caller a
             request the server refused before it acted on it

With --fault-log FILE each faulted call appends one line "<name> <fault>"
once what it does on the server's side is over (its work done, or nothing
done), before the broken answer: a test waits for it before it looks.
"""
import socket
import struct
import threading
import time

FAULTS = ("reset", "drop", "cut", "timeout", "status500", "hangup", "error", "refuse")
# The faults that do nothing on the server's side.
BEFORE_WORK = ("reset", "error", "refuse")


class Faults:
    """The faults still to play, by script or routine name, and their log."""

    def __init__(self, specs, silence=30.0, log=None, allowed=FAULTS, every_call=()):
        self.pending = self.parse(specs, allowed)
        # Faults of every call of a name, not only of its first (http_peer.py --after-work).
        self.every = self.parse(every_call, allowed)
        self.silence = silence
        self.log = log
        self.lock = threading.Lock()

    @staticmethod
    def parse(specs, allowed):
        faults = {}
        for spec in specs:
            name, _, fault = spec.partition("=")
            if fault not in allowed:
                raise SystemExit("fault %s: the fault is one of %s" % (spec, ", ".join(allowed)))
            faults[name] = fault
        return faults

    def take(self, name):
        """The fault of this call of name: None for a call answered as usual."""
        with self.lock:
            return self.pending.pop(name, None) or self.every.get(name)

    def note(self, name, fault):
        if self.log:
            with self.lock, open(self.log, "a", encoding="utf-8") as log:
                log.write("%s %s\n" % (name, fault))


def reset(handler):
    """Resets the connection: the peer's side closes with a zero linger, which sends an RST."""
    handler.close_connection = True
    handler.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    handler.connection.close()


def broken_answer(handler, fault, data, content_type, silence):
    """The answer that the work's answer data becomes under an after-work fault."""
    handler.close_connection = True
    if fault == "timeout":
        time.sleep(silence)
        return
    if fault == "hangup":
        handler.connection.shutdown(socket.SHUT_RDWR)
        return
    if fault == "status500":
        data, status = b"Internal Server Error", 500
    else:
        status = 200
    if fault in ("drop", "cut"):
        # The full length announced, always more than the half that goes out.
        body, length = data[:len(data) // 2], max(len(data), 1)
    else:
        body, length = data, len(data)
    handler.send_response(status)
    handler.send_header("Content-Type", content_type)
    handler.send_header("Content-Length", str(length))
    handler.end_headers()
    try:
        handler.wfile.write(body)
        handler.wfile.flush()
    except OSError:
        return
    if fault == "drop":
        reset(handler)
