#!/usr/bin/env python3
"""Sustained chat relay rate of the reference room server to 50 connected
clients, against a bare asyncio fan-out of the same bytes measured in the
same run (each server in a process of its own, the clients in this one).

  python3 bench/room/server_relay_rate.py [--clients 50] [--lines 2000]
"""
import argparse
import asyncio
import multiprocessing
import os
import struct
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "devserver"))

import accounts as acc  # noqa: E402
from room_server import RoomService  # noqa: E402

ROOM = 1001
FIRST_ID = 20001
ROOMS = ('{"rooms": [{"id": %d, "name": "bench", "capacity": 1000, "owner": 1, "simulated_users": 0,'
         ' "channels": [{"id": 1, "name": "hall"}]}]}' % ROOM)


def packet(ptype, payload):
    return struct.pack("<iBBBBI", 12 + len(payload), 1, ptype, 0, 0, 0) + payload


def scrambled(text):
    out, prev = bytearray(), 0x5C
    for b in text.encode().ljust(32, b"\0"):
        prev ^= b
        out.append(prev)
    return bytes(out)


def join_requests(user):
    check = packet(190, struct.pack("<I", 3 | 7 << 5 | 21 << 10 | 10 << 21))
    join = packet(4, struct.pack("<III32x", user, ROOM, 0) + scrambled("pw") + scrambled("") + bytes(4))
    return check + join


def chat_line(sender, n):
    body = ("bench line %06d" % n).encode()
    head = struct.pack("<IIIII8xBBH32s32sI", ROOM, 0, 0, sender, 0, 0, 0, len(body), b"", b"", 0)
    return packet(17, head + body)


# ---- the two servers ----------------------------------------------------------------

async def room_server(ports, clients):
    config = tempfile.mkdtemp()
    with open(os.path.join(config, "rooms.json"), "w") as f:
        f.write(ROOMS)
    accounts = acc.AccountStore({uid: acc.Account(uid, "pw", level=32, nickname="u%d" % uid)
                                 for uid in range(FIRST_ID, FIRST_ID + clients)})
    service = RoomService(accounts, config, {"room_sim_interval": 0})
    await service.start([0])
    ports.put(service.ports[0])
    await asyncio.Event().wait()


async def fanout_server(ports, clients):
    """The reference: every packet the first client sends goes to all, no protocol."""
    writers = []

    async def serve(reader, writer):
        writers.append(writer)
        while True:
            head = await reader.readexactly(12)
            (length,) = struct.unpack_from("<i", head)
            data = head + await reader.readexactly(length - 12)
            if data[5] == 17:
                for w in writers:
                    w.write(data)
            elif data[5] == 4:
                writer.write(packet(6, bytes(284)))

    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    ports.put(server.sockets[0].getsockname()[1])
    await asyncio.Event().wait()


def run_server(kind, ports, clients):
    asyncio.run((room_server if kind == "room" else fanout_server)(ports, clients))


# ---- the clients --------------------------------------------------------------------

async def read_until_lines(reader, lines, joined):
    got = 0
    while got < lines:
        head = await reader.readexactly(12)
        (length,) = struct.unpack_from("<i", head)
        await reader.readexactly(length - 12)
        if head[5] == 6:
            joined.set()
        elif head[5] == 19 or head[5] == 17:
            got += 1


async def measure(port, clients, lines):
    conns = [await asyncio.open_connection("127.0.0.1", port) for _ in range(clients)]
    readers = []
    for i, (reader, writer) in enumerate(conns):
        joined = asyncio.Event()
        writer.write(join_requests(FIRST_ID + i))
        readers.append(asyncio.create_task(read_until_lines(reader, lines, joined)))
        await joined.wait()
    sender = conns[0][1]
    start = time.perf_counter()
    for n in range(lines):
        sender.write(chat_line(FIRST_ID, n))
        if n % 100 == 99:
            await sender.drain()
    await asyncio.gather(*readers)
    elapsed = time.perf_counter() - start
    for _, writer in conns:
        writer.close()
    return elapsed


def timed(kind, clients, lines):
    ports = multiprocessing.Queue()
    server = multiprocessing.Process(target=run_server, args=(kind, ports, clients), daemon=True)
    server.start()
    try:
        return asyncio.run(measure(ports.get(timeout=10), clients, lines))
    finally:
        server.terminate()
        server.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--clients", type=int, default=50)
    parser.add_argument("--lines", type=int, default=2000)
    args = parser.parse_args()
    room = timed("room", args.clients, args.lines)
    bare = timed("fanout", args.clients, args.lines)
    deliveries = args.clients * args.lines
    print("room server: %d chat lines to %d clients in %.2f s: %.0f lines/s, %.0f deliveries/s"
          % (args.lines, args.clients, room, args.lines / room, deliveries / room))
    print("bare fan-out of the same bytes: %.2f s: %.0f lines/s, %.0f deliveries/s"
          % (bare, args.lines / bare, deliveries / bare))
    print("ratio room/bare time: %.2f" % (room / bare))


if __name__ == "__main__":
    main()
