#!/usr/bin/env python3
"""A loopback TCP proxy that makes a server look far away.

Listens on 127.0.0.1 (its port is the first line of standard output, and goes
to --port-file when given) and passes every connection on to --target
(host:port on loopback). What the client sends reaches the server --delay-ms
later (default 20): each request and its answer, a round trip, takes that much
longer, as an office PC far from the central server sees it. Bytes keep their
order and are never held back by later ones, so a long upload pays the delay
once, not once a packet. Answers pass at once. Stops by itself after
--lifetime seconds.
"""
import argparse
import asyncio
import sys
import time

from peer_start import announce_port


async def pipe(reader, writer, delay):
    """Copies reader to writer, each chunk delay seconds after it arrived."""
    queue = asyncio.Queue()

    async def read():
        try:
            while True:
                data = await reader.read(65536)
                await queue.put((time.monotonic(), data))
                if not data:
                    return
        except ConnectionError:
            await queue.put((time.monotonic(), b""))

    async def write():
        try:
            while True:
                arrived, data = await queue.get()
                wait = arrived + delay - time.monotonic()
                if wait > 0:
                    await asyncio.sleep(wait)
                if not data:
                    break
                writer.write(data)
                await writer.drain()
        except ConnectionError:
            pass
        finally:
            writer.close()

    await asyncio.gather(read(), write())


async def main():
    p = argparse.ArgumentParser()
    p.add_argument("--target", required=True, help="host:port of the server, on loopback")
    p.add_argument("--delay-ms", type=float, default=20.0)
    p.add_argument("--port-file")
    p.add_argument("--lifetime", type=float, default=3600.0)
    a = p.parse_args()
    host, port = a.target.rsplit(":", 1)
    if host not in ("127.0.0.1", "localhost", "::1"):
        sys.exit("delay_proxy: the target must be on loopback")
    delay = a.delay_ms / 1000.0

    async def handle(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(host, int(port))
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(pipe(client_reader, server_writer, delay), pipe(server_reader, client_writer, 0.0))

    server = await asyncio.start_server(handle, "127.0.0.1", 0)
    listening = server.sockets[0].getsockname()[1]
    announce_port(listening, a.port_file)
    async with server:
        await asyncio.wait_for(server.serve_forever(), timeout=a.lifetime) if a.lifetime > 0 else None


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except (asyncio.TimeoutError, KeyboardInterrupt):
        pass
