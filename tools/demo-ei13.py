#!/usr/bin/env python3
"""Puts the agreement evidence of the demo's EI13 members (db/demo/ei13.sql) on
the demo's evidence store, once per store (tools/run.sh --fresh starts over):
scans and a recording under the evidence file names, in the folders of the demo
head office (demo) and of the relay head office (demorelay); and the evidence
of the member waiting for a real-time registration (db/demo/transfer_addservice.sql).

    tools/demo-ei13.py <evidence store root>
"""
import os
import struct
import sys
import zlib


def png(w, h, rgb):
    raw = b"".join(b"\0" + bytes(rgb) * w for _ in range(h))

    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def wav(samples):
    data = b"\x80" * samples
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
            + struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000, 1, 8) + b"data" + struct.pack("<I", len(data)) + data)


FILES = {
    "demo": [
        ("2101_004_40077788899_20261211_1.jpg", png(120, 170, (250, 235, 235))),
        ("2101_004_40077788899_20261214_1.jpg", png(120, 170, (235, 250, 235))),
        ("2102_088_11033344455_20261214_3.jpg", png(120, 170, (235, 235, 250))),
        ("2103_020_1002005556667_20261215_4.wav", wav(6000)),
        ("2103_020_1002009990001_20261110_4.wav", wav(3000)),
    ],
    "demorelay": [
        ("21_088_11012312312_20261214_1.jpg", png(120, 170, (245, 245, 220))),
        ("22_004_40098798798_20261215_5.wav", wav(5000)),
    ],
}


# The evidence of the member waiting for a real-time registration
# (db/demo/transfer_addservice.sql): put back whenever it is missing, since the
# registration deletes it from the store.
REALTIME = {
    "demo": [("2301_004_40012344321_20261216_1.jpg", png(120, 170, (240, 240, 250)))],
}


def folder_of(root, head_office):
    folder = os.path.join(root, "html", "veltocmskr", "web_velto", "data", "ea_file", head_office, "ei13",
                          "agreefile")
    os.makedirs(folder, exist_ok=True)
    return folder


def main():
    root = sys.argv[1]
    for head_office, files in REALTIME.items():
        for name, data in files:
            path = os.path.join(folder_of(root, head_office), name)
            if not os.path.exists(path):
                with open(path, "wb") as f:
                    f.write(data)
    marker = os.path.join(root, ".demo-ei13")
    if os.path.exists(marker):
        return
    for head_office, files in FILES.items():
        folder = folder_of(root, head_office)
        for name, data in files:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    open(marker, "w").close()


if __name__ == "__main__":
    main()
