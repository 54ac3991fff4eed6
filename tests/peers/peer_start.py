"""What every stand-in does as it starts: it tells its port, and it ends by
itself after its lifetime."""

import os
import sys
import threading


def announce_port(port, port_file):
    """The port on stdout and, when a file is named, in that file, written whole."""
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(port_file + ".tmp", port_file)
    sys.stdout.write("%d\n" % port)
    sys.stdout.flush()


def end_after(lifetime):
    """Ends the process after lifetime seconds: a peer never outlives a test that forgot it."""
    timer = threading.Timer(lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
