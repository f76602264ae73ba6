"""The reference media relay: RTP of microphone holders forwarded to the users
who watch them, with a short cache per stream that answers NACKs.

One UDP port per network line (the media servers of the rooms file). Every
datagram is RTP or RTCP (first byte 0x80..0xBF) or a control datagram starting
with b"ZVMR" (README.md, "Media relay"; outside/avmodule/relay_protocol.h keeps
the same constants for the engine).
"""
import argparse
import asyncio
import collections
import json
import logging
import random
import struct
import sys
import threading

log = logging.getLogger("media")

MAGIC = b"ZVMR"
VERSION = 1
REGISTER, UNREGISTER, SUBSCRIBE, UNSUBSCRIBE, KEEPALIVE = 1, 2, 3, 4, 5
SET_DROP, STATS = 0x10, 0x11
REPLY_BIT = 0x80
OK, REFUSED, MALFORMED = 0, 1, 2
REQUEST = struct.Struct("<4sBBIB")
REPLY = struct.Struct("<4sBBIBB")
COUNTERS = ("forwarded", "dropped", "nacked", "resent", "missed", "plis")

PAYLOAD_AUDIO, PAYLOAD_VIDEO = 97, 99
AUDIO_SSRC_FLIP = 0x80000000
EXPIRY_SECONDS = 5.0
CACHE_PACKETS = 512
RTCP_RTPFB, RTCP_PSFB = 205, 206
FMT_NACK, FMT_PLI = 1, 1


def stream_ssrc(user_id, payload):
    """The SSRC a user's stream carries; the flip keeps audio and video apart."""
    return user_id ^ AUDIO_SSRC_FLIP if payload == PAYLOAD_AUDIO else user_id


def picture_loss(media_ssrc):
    """An RTCP PSFB PLI asking the sender of media_ssrc for a key frame."""
    return struct.pack("!BBHII", 0x80 | FMT_PLI, RTCP_PSFB, 2, 0, media_ssrc)


def rtcp_packets(data):
    """(packet type, fmt, body) of each packet of a compound RTCP datagram."""
    at = 0
    while at + 8 <= len(data):
        first, ptype, words = struct.unpack_from("!BBH", data, at)
        end = at + (words + 1) * 4
        if first >> 6 != 2 or end > len(data):
            return
        yield ptype, first & 0x1F, data[at:end]
        at = end


def nacked_seqs(body):
    """Sequence numbers of a Generic NACK (RFC 4585 6.2.1)."""
    for at in range(12, len(body) - 3, 4):
        pid, blp = struct.unpack_from("!HH", body, at)
        yield pid
        for bit in range(16):
            if blp >> bit & 1:
                yield (pid + bit + 1) & 0xFFFF


class Stream:
    """One user's stream of one payload: its sender, watchers and recent packets."""

    def __init__(self):
        self.sender = None
        self.sender_seen = 0.0
        self.watchers = {}  # address -> last request time
        self.ports = {}  # address -> the relay (port) it subscribed through, which forwards to it
        self.cache = collections.OrderedDict()  # seq -> packet

    def keep(self, seq, packet):
        self.cache[seq] = packet  # sequence numbers rise: oldest first without reordering
        if len(self.cache) > CACHE_PACKETS:
            self.cache.popitem(last=False)


class MediaRelay(asyncio.DatagramProtocol):
    """The relay of one port; every port of a RelayGroup shares its streams."""

    def __init__(self, group):
        self.group = group
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        try:
            if data[:4] == MAGIC:
                self.group.control(self, data, addr)
            elif len(data) >= 12 and data[0] >> 6 == 2 and 200 <= data[1] <= 206:
                self.group.rtcp(self, data, addr)
            elif len(data) >= 12 and data[0] >> 6 == 2:
                self.group.rtp(self, data, addr)
        except Exception:  # a hostile datagram must never stop the relay
            log.exception("datagram from %s dropped", addr)


class RelayGroup:
    """Streams by (user id, payload) and the fault settings, shared by every port."""

    def __init__(self, drop=0.0, clock=None, rng=None):
        self.streams = collections.defaultdict(Stream)
        self.drop = drop
        self.counters = dict.fromkeys(COUNTERS, 0)
        self.clock = clock  # the loop's clock once started
        self.rng = rng or random.Random()
        self.relays = []
        self.ports = []
        self.simulator = None  # media_simulator.Simulator when simulated users send pictures

    async def start(self, ports, host="127.0.0.1"):
        loop = asyncio.get_running_loop()
        if self.clock is None:
            self.clock = loop.time
        for port in ports:
            relay = MediaRelay(self)
            try:
                transport, _ = await loop.create_datagram_endpoint(lambda r=relay: r, local_addr=(host, port))
            except OSError:
                # Taken (another test's servers): a free port; the rooms' texts follow it.
                log.warning("media port %d taken, using a free one", port)
                transport, _ = await loop.create_datagram_endpoint(lambda r=relay: r, local_addr=(host, 0))
            self.relays.append(relay)
            self.ports.append(transport.get_extra_info("sockname")[1])
        log.info("media relay on %s", self.ports)

    def stop(self):
        for relay in self.relays:
            relay.transport.close()

    # Control datagrams.

    def control(self, relay, data, addr):
        if len(data) < REQUEST.size:
            return self.reply(relay, addr, 0, 0, 0, MALFORMED)
        magic, version, kind, user, payload = REQUEST.unpack_from(data)
        if version != VERSION:
            return self.reply(relay, addr, kind, user, payload, MALFORMED)
        now = self.clock()
        status = OK
        stream = self.streams[(user, payload)] if kind in (REGISTER, UNREGISTER, SUBSCRIBE, UNSUBSCRIBE) else None
        if kind == REGISTER:
            status = self.register(stream, addr, now)
        elif kind == UNREGISTER:
            if stream.sender == addr:
                stream.sender = None
        elif kind == SUBSCRIBE:
            if addr not in stream.watchers and payload == PAYLOAD_VIDEO and self.live_sender(stream, now):
                self.send(relay, picture_loss(stream_ssrc(user, payload)), stream.sender)
            stream.watchers[addr] = now
            stream.ports[addr] = relay
            if self.simulator and not self.live_sender(stream, now):
                self.simulator.wanted(user, relay.transport.get_extra_info("sockname")[1])
        elif kind == UNSUBSCRIBE:
            stream.watchers.pop(addr, None)
            stream.ports.pop(addr, None)
        elif kind == KEEPALIVE:
            self.refresh(relay, addr, now)
        elif kind == SET_DROP:
            self.drop = min(user, 1000) / 1000.0
        elif kind == STATS:
            counters = struct.pack("<%dI" % len(COUNTERS), *(self.counters[c] & 0xFFFFFFFF for c in COUNTERS))
            return self.reply(relay, addr, kind, user, payload, OK, counters)
        else:
            status = MALFORMED
        self.reply(relay, addr, kind, user, payload, status)

    def register(self, stream, addr, now):
        if stream.sender not in (None, addr) and self.live_sender(stream, now):
            return REFUSED
        stream.sender = addr
        stream.sender_seen = now
        return OK

    def live_sender(self, stream, now):
        return stream.sender is not None and now - stream.sender_seen < EXPIRY_SECONDS

    def adopt(self, user, payload, addr):
        """Makes `addr` the sender of a stream for good (a simulated user's pipeline)."""
        stream = self.streams[(user, payload)]
        stream.sender = addr
        stream.sender_seen = float("inf")

    def release(self, user):
        """Forgets a simulated user's pipeline as his sender."""
        for payload in (PAYLOAD_VIDEO, PAYLOAD_AUDIO):
            self.streams[(user, payload)].sender = None

    def watched(self, user):
        now = self.clock()
        return any(now - seen < EXPIRY_SECONDS for payload in (PAYLOAD_VIDEO, PAYLOAD_AUDIO)
                   for seen in self.streams[(user, payload)].watchers.values())

    def refresh(self, relay, addr, now):
        for stream in self.streams.values():
            if stream.sender == addr:
                stream.sender_seen = now
            if addr in stream.watchers:
                stream.watchers[addr] = now
                stream.ports[addr] = relay

    def reply(self, relay, addr, kind, user, payload, status, extra=b""):
        self.send(relay, REPLY.pack(MAGIC, VERSION, (kind | REPLY_BIT) & 0xFF, user & 0xFFFFFFFF, payload & 0xFF,
                                    status) + extra, addr)

    # Media.

    def rtp(self, relay, data, addr):
        payload = data[1] & 0x7F
        seq, _, ssrc = struct.unpack_from("!HII", data, 2)
        user = stream_ssrc(ssrc, payload)
        stream = self.streams.get((user, payload))
        if stream is None or stream.sender != addr:
            return  # only the registered sender may speak for a user
        stream.keep(seq, data)
        self.forward(stream, data, self.clock())

    def forward(self, stream, data, now):
        expired = []
        for watcher, seen in stream.watchers.items():
            if now - seen >= EXPIRY_SECONDS:
                expired.append(watcher)
            elif self.drop and self.rng.random() < self.drop:
                self.counters["dropped"] += 1
            else:
                self.counters["forwarded"] += 1
                stream.ports[watcher].transport.sendto(data, watcher)
        for watcher in expired:
            del stream.watchers[watcher]
            del stream.ports[watcher]

    def rtcp(self, relay, data, addr):
        for ptype, fmt, body in rtcp_packets(data):
            if len(body) < 12:
                continue
            media_ssrc = struct.unpack_from("!I", body, 8)[0]
            if ptype == RTCP_RTPFB and fmt == FMT_NACK:
                self.answer_nack(relay, media_ssrc, body, addr)
            elif ptype == RTCP_PSFB and fmt == FMT_PLI:
                self.pass_picture_loss(relay, media_ssrc, addr)

    def stream_of_ssrc(self, ssrc, watcher):
        for payload in (PAYLOAD_VIDEO, PAYLOAD_AUDIO):
            stream = self.streams.get((stream_ssrc(ssrc, payload), payload))
            if stream is not None and watcher in stream.watchers:
                return stream
        return None

    def answer_nack(self, relay, media_ssrc, body, addr):
        stream = self.stream_of_ssrc(media_ssrc, addr)
        if stream is None:
            return
        for seq in nacked_seqs(body):
            self.counters["nacked"] += 1
            packet = stream.cache.get(seq)
            if packet is None:
                self.counters["missed"] += 1
            elif self.drop and self.rng.random() < self.drop:
                self.counters["dropped"] += 1
            else:
                self.counters["resent"] += 1
                self.send(relay, packet, addr)

    def pass_picture_loss(self, relay, media_ssrc, addr):
        stream = self.stream_of_ssrc(media_ssrc, addr)
        if stream is not None and stream.sender is not None:
            self.counters["plis"] += 1
            self.send(relay, picture_loss(media_ssrc), stream.sender)

    def send(self, relay, data, addr):
        if relay.transport is not None and not relay.transport.is_closing():
            relay.transport.sendto(data, addr)


def media_ports(rooms):
    """The distinct relay ports named by the rooms' media server texts, in order."""
    ports = []
    for room in rooms:
        for item in room.media_servers.split(";"):
            host, _, port = item.strip().rpartition(":")
            if port.isdigit() and int(port) not in ports:
                ports.append(int(port))
    return ports


def renumber_media(rooms, ports, actual):
    """Rewrites the rooms' media server texts where a configured port 0 or a
    settings override made the relay listen elsewhere."""
    moved = dict(zip(ports, actual))
    for room in rooms:
        items = []
        for item in room.media_servers.split(";"):
            host, _, port = item.strip().rpartition(":")
            if port.isdigit() and int(port) in moved:
                item = "%s:%d" % (host, moved[int(port)])
            items.append(item)
        room.media_servers = ";".join(items)


async def serve(ports, drop, with_stdin):
    group = RelayGroup(drop)
    await group.start(ports)
    print("media relay ready " + json.dumps(group.ports), flush=True)
    done = asyncio.Event()
    if with_stdin:
        # The starting test holds the other end: when it ends, even by a crash, so does the relay.
        loop = asyncio.get_running_loop()
        threading.Thread(target=lambda: (sys.stdin.buffer.read(), loop.call_soon_threadsafe(done.set)),
                         daemon=True).start()
    await done.wait()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="The media relay alone, for the engine's tests.")
    parser.add_argument("--ports", default="0", help="comma-separated ports, 0 picks a free one")
    parser.add_argument("--drop", type=float, default=0.0, help="share of packets dropped (0..1)")
    parser.add_argument("--exit-with-stdin", action="store_true", help="stop when standard input closes")
    args = parser.parse_args()
    logging.basicConfig(level=logging.WARNING, format="media relay: %(message)s")
    try:
        asyncio.run(serve([int(p) for p in args.ports.split(",")], args.drop, args.exit_with_stdin))
    except KeyboardInterrupt:
        pass
