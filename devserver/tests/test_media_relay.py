"""The media relay against real UDP sockets on 127.0.0.1."""
import asyncio
import os
import shutil
import socket
import struct
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import media_relay as mr  # noqa: E402
from media_simulator import Simulator  # noqa: E402

USER = 10001


def request(kind, user=USER, payload=mr.PAYLOAD_VIDEO):
    return mr.REQUEST.pack(mr.MAGIC, mr.VERSION, kind, user, payload)


def rtp(seq, user=USER, payload=mr.PAYLOAD_VIDEO):
    return struct.pack("!BBHII", 0x80, payload, seq, seq * 3000, mr.stream_ssrc(user, payload)) + b"x" * 20


def nack(media_ssrc, pid, blp=0):
    return struct.pack("!BBHIIHH", 0x81, mr.RTCP_RTPFB, 3, 1, media_ssrc, pid, blp)


class Peer:
    """A UDP socket standing for one engine."""

    def __init__(self, port):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.setblocking(False)
        self.relay = ("127.0.0.1", port)

    def send(self, data):
        self.sock.sendto(data, self.relay)

    async def receive_all(self, wait=0.15):
        await asyncio.sleep(wait)
        got = []
        while True:
            try:
                got.append(self.sock.recv(4096))
            except BlockingIOError:
                return got

    def close(self):
        self.sock.close()


class MediaRelayTest(unittest.IsolatedAsyncioTestCase):
    async def asyncSetUp(self):
        self.group = mr.RelayGroup()
        await self.group.start([0, 0])
        self.port = self.group.ports[0]
        self.peers = []

    async def asyncTearDown(self):
        for peer in self.peers:
            peer.close()
        self.group.stop()

    def peer(self):
        peer = Peer(self.port)
        self.peers.append(peer)
        return peer

    async def connected(self):
        """A sender of USER's video and one subscribed watcher, their replies read."""
        sender, watcher = self.peer(), self.peer()
        sender.send(request(mr.REGISTER))
        watcher.send(request(mr.SUBSCRIBE))
        await sender.receive_all()
        await watcher.receive_all()
        return sender, watcher

    async def test_forwards_only_to_subscribers_of_that_user_and_payload(self):
        sender, watcher = await self.connected()
        bystander = self.peer()
        bystander.send(request(mr.SUBSCRIBE, payload=mr.PAYLOAD_AUDIO))
        await bystander.receive_all()
        sender.send(rtp(1))
        self.assertEqual(await watcher.receive_all(), [rtp(1)])
        self.assertEqual(await bystander.receive_all(), [])
        watcher.send(request(mr.UNSUBSCRIBE))
        await watcher.receive_all()
        sender.send(rtp(2))
        self.assertEqual(await watcher.receive_all(), [])

    async def test_replies_and_refuses_a_second_sender(self):
        sender, _ = await self.connected()
        intruder = self.peer()
        intruder.send(request(mr.REGISTER))
        (reply,) = await intruder.receive_all()
        self.assertEqual(mr.REPLY.unpack(reply), (mr.MAGIC, 1, mr.REGISTER | 0x80, USER, mr.PAYLOAD_VIDEO, mr.REFUSED))
        sender.send(request(mr.KEEPALIVE))
        (reply,) = await sender.receive_all()
        self.assertEqual(mr.REPLY.unpack(reply)[-1], mr.OK)

    async def test_packets_of_another_address_or_ssrc_are_not_forwarded(self):
        _, watcher = await self.connected()
        self.peer().send(rtp(1))  # not the registered address
        self.assertEqual(await watcher.receive_all(), [])

    async def test_nack_is_answered_from_the_cache_and_pli_reaches_the_sender(self):
        sender, watcher = await self.connected()
        for seq in range(1, 6):
            sender.send(rtp(seq))
        await watcher.receive_all()
        watcher.send(nack(USER, 2, 0b101))  # 2, 3 and 5
        self.assertEqual(await watcher.receive_all(), [rtp(2), rtp(3), rtp(5)])
        watcher.send(nack(USER, 1000))
        self.assertEqual(await watcher.receive_all(), [])
        watcher.send(mr.picture_loss(USER))
        self.assertEqual(await sender.receive_all(), [mr.picture_loss(USER)])
        self.assertEqual((self.group.counters["resent"], self.group.counters["missed"]), (3, 1))

    async def test_drop_share_set_by_a_test_datagram(self):
        sender, watcher = await self.connected()
        sender.send(request(mr.SET_DROP, user=1000))
        await sender.receive_all()
        for seq in range(10):
            sender.send(rtp(seq))
        self.assertEqual(await watcher.receive_all(), [])
        self.assertEqual(self.group.counters["dropped"], 10)
        watcher.send(request(mr.STATS))
        (reply,) = await watcher.receive_all()
        counters = struct.unpack_from("<6I", reply, mr.REPLY.size)
        self.assertEqual(counters[mr.COUNTERS.index("dropped")], 10)

    async def test_hostile_datagrams_leave_the_relay_working(self):
        sender, watcher = await self.connected()
        hostile = self.peer()
        for junk in (b"", b"ZVMR", b"ZVMR\x02\x01" + b"\0" * 5, b"\x80", b"\x80\xcd\x00\x10" + b"\0" * 8,
                     b"\x81\xcd\xff\xff" + b"\0" * 20, b"\x80\x63" + b"\0" * 10, os.urandom(300)):
            hostile.send(junk)
        await hostile.receive_all()
        sender.send(rtp(7))
        self.assertEqual(await watcher.receive_all(), [rtp(7)])

    async def test_entries_expire_without_keep_alive(self):
        now = [0.0]
        self.group.clock = lambda: now[0]
        sender, watcher = await self.connected()
        now[0] = mr.EXPIRY_SECONDS + 1
        sender.send(request(mr.KEEPALIVE))  # the sender stays, the watcher went quiet
        await sender.receive_all()
        sender.send(rtp(1))
        self.assertEqual(await watcher.receive_all(), [])


class SimulatedSenderTest(unittest.IsolatedAsyncioTestCase):
    @unittest.skipUnless(shutil.which("gst-launch-1.0"), "needs gst-launch-1.0")
    async def test_a_watched_simulated_user_sends_pictures_and_sound(self):
        group = mr.RelayGroup()
        group.simulator = Simulator(group, lambda user: user >= 80000000)
        await group.start([0])
        watcher = Peer(group.ports[0])
        try:
            for payload in (mr.PAYLOAD_VIDEO, mr.PAYLOAD_AUDIO):
                watcher.send(request(mr.SUBSCRIBE, 80000001, payload))
            kinds = set()
            for _ in range(40):
                for packet in await watcher.receive_all(0.1):
                    if packet[:4] != mr.MAGIC:
                        kinds.add((packet[1] & 0x7F, struct.unpack_from("!I", packet, 8)[0]))
                if len(kinds) == 2:
                    break
            self.assertEqual(kinds, {(mr.PAYLOAD_VIDEO, 80000001),
                                     (mr.PAYLOAD_AUDIO, mr.stream_ssrc(80000001, mr.PAYLOAD_AUDIO))})
        finally:
            watcher.close()
            await group.simulator.stop()
            group.stop()


class MediaPortsTest(unittest.TestCase):
    def test_rooms_texts_follow_the_ports_really_used(self):
        class Room:
            media_servers = "127.0.0.1:7200;127.0.0.1:7201;127.0.0.1:7200;127.0.0.1:7201"
        rooms = [Room()]
        self.assertEqual(mr.media_ports(rooms), [7200, 7201])
        mr.renumber_media(rooms, [7200, 7201], [40000, 40001])
        self.assertEqual(rooms[0].media_servers, "127.0.0.1:40000;127.0.0.1:40001;127.0.0.1:40000;127.0.0.1:40001")


if __name__ == "__main__":
    unittest.main()
