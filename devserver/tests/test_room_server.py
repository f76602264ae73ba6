"""The reference room server over real loopback connections, with a client
written from the packet layouts (not from the server's codec)."""
import asyncio
import hashlib
import json
import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import accounts as acc  # noqa: E402
from room_server import RoomService  # noqa: E402

SEED = 0x5C
ROOMS = {
    "categories": ["c"],
    "gifts": {"default_price": 100, "prices": {"12": 500}},
    "rooms": [
        {"id": 1001, "category": "c", "name": "大厅一", "capacity": 50, "password": "", "owner": 10001,
         "managers": [10002], "simulated_users": 3, "blacklist": [10004], "special": [10003],
         "notices": ["http://pic", "welcome", ""],
         "channels": [{"id": 1, "name": "大厅", "password": ""}, {"id": 2, "name": "包厢", "password": "8888"}]},
        {"id": 1002, "category": "c", "name": "小屋", "capacity": 1, "password": "1234", "owner": 10001,
         "managers": [], "simulated_users": 0, "channels": [{"id": 1, "name": "大厅", "password": ""}]},
    ],
}
ACCOUNTS = "\n".join([
    "10001|pw1|1040|0|0|5000|10|1|0|0|1|房主|sig1",
    "10002|pw2|288|0|0|1000|0|2|0|0|0|管理|sig2",
    "10003|pw3|64|0|100|150|0|3|0|0|1|普通|sig3",
    "10004|pw4|64|0|0|0|0|0|0|0|1|黑名单|sig4",
])


def scramble(text, width=32):
    out, prev = bytearray(), SEED
    for b in text.encode("gbk").ljust(width, b"\0"):
        prev ^= b
        out.append(prev)
    return bytes(out)


def request(ptype, payload):
    return struct.pack("<iBBBBI", 12 + len(payload), 1, ptype, 0, 0, 0) + payload


def client_check():
    r1, r2 = 3, 7
    return request(190, struct.pack("<I", r1 | r2 << 5 | (r1 * r2) << 10 | (r1 + r2) << 21))


def join(user, room, password="", room_password=""):
    return request(4, struct.pack("<III32x", user, room, 0) + scramble(password) + scramble(room_password)
                   + struct.pack("<I", 0))


def chat(room, sender, text, target=0, private=0, kind=0):
    body = text.encode("gbk")
    head = struct.pack("<IIIII8xBBH32s32sI", room, 0, 0, sender, target, kind, private, len(body), b"", b"", 0)
    return request(17, head + body)


class Client:
    def __init__(self, reader, writer):
        self.reader, self.writer = reader, writer

    @classmethod
    async def connect(cls, port):
        return cls(*await asyncio.open_connection("127.0.0.1", port))

    def send(self, packet):
        self.writer.write(packet)

    async def enter(self, user, room, password, room_password=""):
        self.send(client_check())
        self.send(join(user, room, password, room_password))
        return await self.until(lambda t, p: t in (5, 6))

    async def packet(self, timeout=3.0):
        head = await asyncio.wait_for(self.reader.readexactly(12), timeout)
        length, _f, ptype, sub, count, _tick = struct.unpack("<iBBBBI", head)
        body = await asyncio.wait_for(self.reader.readexactly(length - 12), timeout)
        return ptype, head + body

    async def until(self, match, timeout=3.0):
        while True:
            ptype, packet = await self.packet(timeout)
            if match(ptype, packet):
                return ptype, packet

    async def closed(self, timeout=3.0):
        try:
            while await asyncio.wait_for(self.reader.read(4096), timeout):
                pass
            return True
        except (ConnectionError, asyncio.TimeoutError):
            return False

    def close(self):
        self.writer.close()


class RoomServerTest(unittest.IsolatedAsyncioTestCase):
    settings = {"room_sim_interval": 0}

    async def asyncSetUp(self):
        self.dir = tempfile.TemporaryDirectory()
        with open(os.path.join(self.dir.name, "rooms.json"), "w", encoding="utf-8") as f:
            json.dump(ROOMS, f, ensure_ascii=False)
        self.accounts = acc.AccountStore()
        for line in ACCOUNTS.splitlines():
            a = acc.parse_account(line)
            self.accounts[a.user_id] = a
        self.service = RoomService(self.accounts, self.dir.name, dict(self.settings))
        await self.service.start([0, 0])
        self.port = self.service.ports[0]
        self.clients = []

    async def asyncTearDown(self):
        for c in self.clients:
            c.close()
        await self.service.stop()
        self.dir.cleanup()

    async def client(self, line=0):
        c = await Client.connect(self.service.ports[line])
        self.clients.append(c)
        return c

    async def joined(self, user, password, room=1001, line=0):
        c = await self.client(line)
        ptype, packet = await c.enter(user, room, password)
        self.assertEqual(ptype, 6, "join of %d refused" % user)
        return c


class JoinAndLeave(RoomServerTest):
    async def test_join_reply_channels_user_list_and_entry_announcement(self):
        first = await self.client()
        ptype, reply = await first.enter(10003, 1001, "pw3")
        self.assertEqual(ptype, 6)
        own, room = struct.unpack_from("<II", reply, 12)
        self.assertEqual((own, room), (10003, 1001))
        self.assertEqual(reply[68:74], "大厅一".encode("gbk"))
        managers = struct.unpack_from("<H", reply, 48)[0]
        self.assertEqual(struct.unpack_from("<I", reply, 296)[0], 10002)
        special_at = 296 + 4 * managers
        self.assertEqual(reply[special_at], 1)
        _, channels = await first.until(lambda t, p: t == 215)
        self.assertEqual(len(channels), 1412)
        self.assertEqual(channels[6], ord("7"))
        self.assertEqual(struct.unpack_from("<II", channels, 12), (1, 2))
        # The user list: three simulated users, the new user, then the end marker.
        ids = []
        while 0 not in ids:
            _, users = await first.until(lambda t, p: t == 10)
            ids += [struct.unpack_from("<I", users, 12 + 88 * i)[0] for i in range(users[7])]
        self.assertEqual(len(ids), 5)
        self.assertIn(10003, ids)
        _, notices = await first.until(lambda t, p: t == 50)
        self.assertEqual(notices[7], 3)
        second = await self.joined(10002, "pw2", line=1)
        _, entered = await first.until(lambda t, p: t == 11)
        self.assertEqual(struct.unpack_from("<I", entered, 12)[0], 10002)
        self.assertEqual(self.service.user_counts()[1001], 5)
        second.send(request(12, struct.pack("<IIIH2x", 1001, 10002, 10002, 0)))
        _, removed = await first.until(lambda t, p: t == 15)
        self.assertEqual(struct.unpack_from("<IIII", removed, 12), (1001, 10002, 10002, 0))
        self.assertEqual(self.service.user_counts()[1001], 4)

    async def test_every_refusal_code(self):
        cases = [
            (10003, 1001, "wrong", "", 405),
            (99999, 1001, "x", "", 413),
            (10003, 4242, "pw3", "", 501),
            (10003, 1002, "pw3", "0000", 503),
            (10004, 1001, "pw4", "", 410),
        ]
        for user, room, password, room_password, code in cases:
            c = await self.client()
            ptype, packet = await c.enter(user, room, password, room_password)
            self.assertEqual((ptype, struct.unpack_from("<I", packet, 12)[0]), (5, code), (user, room))
        await self.joined(10001, "pw1", room=1002)  # the owner needs no room password
        c = await self.client()
        ptype, packet = await c.enter(10003, 1002, "pw3", "1234")
        self.assertEqual((ptype, struct.unpack_from("<I", packet, 12)[0]), (5, 502))

    async def test_kicked_user_is_kept_out(self):
        owner = await self.joined(10001, "pw1")
        victim = await self.joined(10003, "pw3")
        owner.send(request(12, struct.pack("<IIIH2x", 1001, 10001, 10003, 0)))
        _, removed = await victim.until(lambda t, p: t == 15)
        self.assertEqual(struct.unpack_from("<III", removed, 12), (1001, 10001, 10003))
        again = await self.client()
        ptype, packet = await again.enter(10003, 1001, "pw3")
        self.assertEqual((ptype, struct.unpack_from("<I", packet, 12)[0]), (5, 411))

    async def test_same_account_elsewhere_pushes_the_first_out(self):
        first = await self.joined(10003, "pw3")
        await self.joined(10003, "pw3", line=1)
        _, removed = await first.until(lambda t, p: t == 15)
        self.assertEqual(struct.unpack_from("<III", removed, 16), (0, 10003, 701))
        self.assertTrue(await first.closed())


class Protocol(RoomServerTest):
    settings = {"room_sim_interval": 0, "room_keepalive_timeout": 0.4}

    async def test_first_request_must_be_the_client_check(self):
        c = await self.client()
        c.send(join(10003, 1001, "pw3"))
        self.assertTrue(await c.closed())

    async def test_wrong_length_ends_the_connection(self):
        c = await self.joined(10003, "pw3")
        c.send(request(194, struct.pack("<II", 1001, 10003) + b"x"))
        self.assertTrue(await c.closed())

    async def test_silent_client_is_dropped_and_keep_alive_keeps_it(self):
        quiet = await self.joined(10002, "pw2")
        talker = await self.joined(10003, "pw3")
        for _ in range(6):
            await asyncio.sleep(0.15)
            talker.send(request(194, struct.pack("<II", 1001, 10003)))
        self.assertTrue(await quiet.closed())
        self.assertNotIn(10002, self.service.world.rooms[1001].users)
        self.assertIn(10003, self.service.world.rooms[1001].users)


class Chat(RoomServerTest):
    async def test_public_chat_reaches_everybody_whispers_only_the_two(self):
        a = await self.joined(10001, "pw1")
        b = await self.joined(10002, "pw2")
        c = await self.joined(10003, "pw3")
        a.send(chat(1001, 10001, "大家好"))
        for who in (a, b, c):
            _, line = await who.until(lambda t, p: t == 19)
            self.assertEqual(line[112:], "大家好".encode("gbk"))
            self.assertEqual(struct.unpack_from("<I", line, 24)[0], 10001)
        a.send(chat(1001, 10001, "悄悄话", target=10003, private=1))
        a.send(chat(1001, 10001, "公开"))
        for who, expected in ((c, "悄悄话"), (b, "公开"), (a, "悄悄话")):
            _, line = await who.until(lambda t, p: t == 19)
            self.assertEqual(line[112:].decode("gbk"), expected)
        # Whispers closed: only the public line comes through.
        a.send(request(54, struct.pack("<II", 1001, 0x0001)))
        await c.until(lambda t, p: t == 55)
        a.send(chat(1001, 10001, "不行", target=10003, private=1))
        a.send(chat(1001, 10001, "可以"))
        _, line = await c.until(lambda t, p: t == 19)
        self.assertEqual(line[112:].decode("gbk"), "可以")

    async def test_simulated_users_chat(self):
        self.service.crowds[1001].interval = 0.01
        self.service.crowds[1001].task = asyncio.get_running_loop().create_task(self.service.crowds[1001].run())
        c = await self.joined(10003, "pw3")
        _, line = await c.until(lambda t, p: t == 19 and struct.unpack_from("<I", p, 24)[0] >= 80000000, 5)
        self.assertGreater(struct.unpack_from("<H", line, 42)[0], 0)


def gift(room, sender, target, gift_id, count):
    record = struct.pack("<IIHHIIIIBBBB12x32s32sI40s", room, 0, 0, 0, sender, target, gift_id, count, 2, 0, 0, 1,
                         b"", b"", 0, b"hi")
    return request(20, record)


class Money(RoomServerTest):
    async def test_gift_is_charged_in_the_shared_store_and_announced(self):
        a = await self.joined(10001, "pw1")
        b = await self.joined(10003, "pw3")
        a.send(gift(1001, 10001, 10003, 12, 2))
        _, shown = await b.until(lambda t, p: t == 23)
        self.assertEqual(struct.unpack_from("<IIII", shown, 24), (10001, 10003, 12, 2))
        _, bal = await a.until(lambda t, p: t == 25)
        self.assertEqual(struct.unpack_from("<II", bal, 16), (10001, 4000))
        self.assertEqual(self.accounts[10001].coins, 4000)
        b.send(gift(1001, 10003, 10001, 12, 1))  # 150 coins, 500 needed
        ptype, _ = await b.until(lambda t, p: t in (22, 23))
        self.assertEqual(ptype, 22)
        self.assertEqual(self.accounts[10003].coins, 150)

    async def test_bank_takes_the_digest_of_the_bank_password(self):
        c = await self.joined(10003, "pw3")
        digest = hashlib.md5(b"480957").hexdigest().encode()
        c.send(request(124, struct.pack("<IIi", 10003, 1001, 100) + digest.ljust(34, b"\0")))
        _, bank = await c.until(lambda t, p: t == 125)
        self.assertEqual(struct.unpack_from("<IIII", bank, 12), (10003, 0, 200, 50))
        c.send(request(124, struct.pack("<IIi", 10003, 1001, -50) + b"0" * 32 + b"\0\0"))
        _, bank = await c.until(lambda t, p: t == 125)
        self.assertEqual(struct.unpack_from("<II", bank, 20), (200, 50))
        # Login password change: the new one is what the store (and the next login) knows.
        c.send(request(111, struct.pack("<IIB", 1001, 10003, 1) + scramble("pw3", 34) + scramble("new", 34)))
        _, changed = await c.until(lambda t, p: t in (112, 113))
        self.assertEqual(changed[5], 112)
        self.assertEqual(self.accounts[10003].password, "new")


class Microphones(RoomServerTest):
    async def test_public_mic_then_queue_then_automatic_move_up(self):
        owner = await self.joined(10001, "pw1")
        owner.send(request(54, struct.pack("<II", 1001, 0x1000)))  # automatic queueing on
        room = self.service.world.rooms[1001]
        sims = [u for u in room.users.values() if u.session is None]
        for sim in sims:
            self.service.world.set_mic(room, sim, sim, 1, 0)
        owner.send(request(59, struct.pack("<IIIHHBB2x", 1001, 10001, 10001, 0, 0, 1, 0)))
        owner.send(request(59, struct.pack("<IIIHHBB2x", 1001, 10001, 10001, 0, 0, 8, 0)))
        _, queue = await owner.until(lambda t, p: t == 108 and struct.unpack_from("<h", p, 12)[0] == 1)
        self.assertEqual(struct.unpack_from("<I", queue, 14)[0], 10001)
        self.service.world.set_mic(room, sims[0], sims[0], 0, 0)
        _, up = await owner.until(lambda t, p: t == 62 and struct.unpack_from("<I", p, 20)[0] == 10001
                                  and p[28] == 1)
        self.assertEqual(up[29], sims[0].mic_slot)

    async def test_public_positions_follow_the_layout(self):
        room = self.service.world.rooms[1001]
        sims = [u for u in room.users.values() if u.session is None]
        # Position 3 exists only in the large-picture layout.
        self.assertTrue(self.service.world.set_mic(room, sims[0], sims[0], 1, 3))
        self.assertEqual(sims[0].mic_slot, 1)
        self.assertTrue(self.service.world.set_mic(room, sims[1], sims[1], 1, 0))
        self.assertFalse(self.service.world.set_mic(room, sims[2], sims[2], 1, 0))
        room.layout = 3
        self.assertTrue(self.service.world.set_mic(room, sims[2], sims[2], 1, 3))
        self.assertEqual(sims[2].mic_slot, 3)

    async def test_watch_request_reaches_the_holder_and_the_answer_the_viewer(self):
        holder = await self.joined(10001, "pw1")
        viewer = await self.joined(10003, "pw3")
        holder.send(request(59, struct.pack("<IIIHHBB2x", 1001, 10001, 10001, 0, 0, 4, 0)))
        await viewer.until(lambda t, p: t == 62 and p[28] == 4)
        viewer.send(request(56, struct.pack("<IIIB", 1001, 10003, 10001, 1)))
        _, asked = await holder.until(lambda t, p: t == 56)
        self.assertEqual(struct.unpack_from("<IIIB", asked, 12), (1001, 10003, 10001, 1))
        holder.send(request(57, struct.pack("<IIIB", 1001, 10003, 10001, 1)))
        _, accepted = await viewer.until(lambda t, p: t == 57)
        self.assertEqual(struct.unpack_from("<IIIB", accepted, 12), (1001, 10003, 10001, 1))


class Faults(RoomServerTest):
    settings = {"room_sim_interval": 0, "room_fault": "push_out", "room_fault_delay": 0.05}

    async def test_push_out_sends_the_server_error_and_closes(self):
        c = await self.joined(10003, "pw3")
        _, error = await c.until(lambda t, p: t == 5)
        self.assertEqual(struct.unpack_from("<I", error, 12)[0], 601)
        self.assertTrue(await c.closed())


class RefusedJoins(RoomServerTest):
    settings = {"room_sim_interval": 0, "room_fault": "refuse_joins"}

    async def test_every_join_is_refused(self):
        c = await self.client()
        ptype, packet = await c.enter(10003, 1001, "pw3")
        self.assertEqual((ptype, struct.unpack_from("<I", packet, 12)[0]), (5, 601))


class Load(RoomServerTest):
    settings = {"room_sim_interval": 0, "room_load": {"room": 1001, "users": 10000, "chat_rate": 2000}}

    async def test_ten_thousand_users_and_a_chat_flood(self):
        c = await self.joined(10003, "pw3")
        listed = 0
        while True:
            _, users = await c.until(lambda t, p: t == 10)
            count = users[7]
            listed += count
            if struct.unpack_from("<I", users, 12 + 88 * (count - 1))[0] == 0:
                break
        self.assertEqual(listed, 10000 + 3 + 1 + 1)
        lines = 0
        while lines < 200:
            await c.until(lambda t, p: t == 19)
            lines += 1


if __name__ == "__main__":
    unittest.main()
