"""The reference room server's gifts: every refusal leaves every balance as it
was, a group gift is paid for all or none, and the room hears what was paid."""
import json
import os
import random
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import accounts as acc  # noqa: E402
import room_bank as bank  # noqa: E402
import flash_effects  # noqa: E402
import room_gifts  # noqa: E402
import room_lucky  # noqa: E402
from room_state import RoomUser  # noqa: E402
from room_world import RoomWorld  # noqa: E402
from test_room_server import RoomServerTest, gift, request  # noqa: E402

U32_MAX = 0xFFFFFFFF


class Charges(unittest.TestCase):
    def test_charge_is_all_or_nothing(self):
        cases = [  # sender coins, receivers' points, cost, count, code, sender after, points after
            (1000, [0], 1000, 5, bank.OK, 0, [5]),
            (1000, [0], 1001, 5, bank.NOT_ENOUGH, 1000, [0]),
            (999, [0], 1000, 5, bank.NOT_ENOUGH, 999, [0]),
            (5000, [0, U32_MAX - 2], 100, 3, bank.TOO_MUCH, 5000, [0, U32_MAX - 2]),
            (5000, [0, U32_MAX - 3], 100, 3, bank.OK, 4900, [3, U32_MAX]),
            (5000, [], 100, 1, bank.OK, 4900, []),
        ]
        for coins, points, cost, count, code, after, points_after in cases:
            with self.subTest(coins=coins, points=points, cost=cost):
                sender = acc.Account(1, coins=coins)
                receivers = [acc.Account(2 + i, points=p) for i, p in enumerate(points)]
                store = acc.AccountStore()
                self.assertEqual(room_gifts.charge(store, sender, receivers, cost, count), code)
                self.assertEqual(sender.coins, after)
                self.assertEqual(store.takings, coins - after, "the house takes what was charged")
                self.assertEqual([r.points for r in receivers], points_after)

    def test_random_gifts_make_and_lose_no_coin(self):
        """1,000 random gifts, group and world gifts among a few users, many refused:
        every coin is in a purse or in the server's takings, every point a gift's."""
        rng = random.Random(5)
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "rooms.json"), "w", encoding="utf-8") as f:
                json.dump({"rooms": [{"id": 1001, "name": "r", "simulated_users": 0}]}, f)
            accounts = acc.AccountStore(
                {i: acc.Account(i, level=64, coins=rng.randrange(0, 3_000_000)) for i in range(1, 7)})
            world = RoomWorld(accounts, os.path.join(d, "rooms.json"))
        room = world.rooms[1001]
        for a in accounts.values():
            room.users[a.user_id] = RoomUser(a)
        before = sum(a.coins for a in accounts.values())
        takings = points = 0
        for _ in range(1000):
            sender = room.users[rng.randrange(1, 7)]
            targets = rng.sample(range(0, 8), rng.randrange(1, 4))  # 0 and 7: nobody
            gift_id, count = rng.choice([1, 12, 13, 16, 999]), rng.choice([1, 9, 99, 99999, 100000])
            kind = rng.choice([2, 2, 3])
            coins = sender.account.coins
            code = world.gifts.give(room, sender, targets, gift_id, count, kind=kind)
            if code == bank.OK:
                takings += coins - sender.account.coins
                points += count * len(targets)
            else:
                self.assertEqual(sender.account.coins, coins)
        self.assertGreater(takings, 0)
        self.assertEqual(sum(a.coins for a in accounts.values()) + takings, before)
        self.assertEqual(accounts.takings, takings)
        self.assertEqual(sum(a.points for a in accounts.values()), points)

    def test_lucky_prizes_come_off_the_takings(self):
        room = type("Room", (), {"room_id": 1001})()
        cases = [  # gift, sender's coins, chance, won
            (21, 1000, 1.0, True),
            (22, 1000, 1.0, True),
            (1, 1000, 1.0, False),           # no lucky gift
            (21, 1000, 0.0, False),          # not drawn
            (21, U32_MAX - 99, 1.0, False),   # even the least prize would pass 32 bits
        ]
        for gift_id, coins, chance, won in cases:
            with self.subTest(gift=gift_id, coins=coins, chance=chance):
                store = acc.AccountStore()
                sender = RoomUser(acc.Account(10001, coins=coins))
                draw = room_lucky.LuckyDraw(room_gifts.lucky_gifts(), chance, random.Random(gift_id))
                event = draw.draw(store, room, sender, gift_id, 10)
                self.assertEqual(event is not None, won)
                if event is None:
                    self.assertEqual((sender.account.coins, store.takings), (coins, 0))
                    continue
                self.assertEqual(struct.unpack_from("<BB", event, 4), (0x01, 114))
                room_id, user_id, gift, multiple, prize = struct.unpack_from("<IIHHI", event, 12)
                self.assertEqual((room_id, user_id, gift), (1001, 10001, gift_id))
                self.assertIn(multiple, room_lucky.MULTIPLES)
                self.assertEqual(prize, 10 * multiple)
                self.assertEqual(sender.account.coins, coins + prize)
                self.assertEqual(store.takings, -prize, "the house pays")

    def test_catalogue_prices(self):
        prices = room_gifts.load_catalogue()
        self.assertEqual(prices[1], 10)
        self.assertEqual(prices[250], 10000)
        self.assertEqual(room_gifts.load_catalogue("/nonexistent"), {})


def group_gift(room, channel, gift_id, sender, receivers, message=b""):
    body = struct.pack("<IIIIBII", room, channel, gift_id, 1, 11, sender, len(receivers))
    body += struct.pack("<%dI" % len(receivers), *receivers)
    body += bytes([len(message) + 1 if message else 0]) + (message + b"\0" if message else b"")
    return request(227, body)


def world_gift(room, sender, target, gift_id, platform):
    record = struct.pack("<IIHHIIIIBBBB12x32s32sI40s", room, 0, 0, platform, sender, target, gift_id, 1, 3, 0, 0, 1,
                         b"", b"", 0, b"")
    return request(20, record)


class Gifts(RoomServerTest):
    async def test_refusals_charge_nothing(self):
        a = await self.joined(10001, "pw1")
        b = await self.joined(10003, "pw3")
        for packet, code in ((gift(1001, 10001, 10003, 1, 100000), None),   # count out of range: dropped
                             (gift(1001, 10001, 10003, 1, 0), None),
                             (gift(1001, 10001, 10001, 1, 1), None),         # to himself
                             (gift(1001, 10001, 55555, 1, 1), None),         # nobody of this room
                             (gift(1001, 10001, 10003, 12, 11), bank.NOT_ENOUGH)):  # 5500 of 5000
            a.send(packet)
            if code is not None:
                _, refused = await a.until(lambda t, p: t == 22)
                self.assertEqual(struct.unpack_from("<I", refused, 12)[0], code)
        self.assertEqual((self.accounts[10001].coins, self.accounts[10003].points), (5000, 0))
        # A room gift is charged and announced with the room as its recipient.
        a.send(gift(1001, 10001, 1001, 1, 2))
        _, shown = await b.until(lambda t, p: t == 23)
        self.assertEqual(struct.unpack_from("<II", shown, 28), (1001, 1))
        self.assertEqual(shown[88:88 + 9], "大厅一".encode("gbk") + b"\0\0\0")
        self.assertEqual(self.accounts[10001].coins, 5000 - 2 * 10)  # two roses of the catalogue

    async def test_group_gift_is_paid_for_all_or_none(self):
        a = await self.joined(10001, "pw1")
        b = await self.joined(10003, "pw3")
        c = await self.joined(10002, "pw2", line=1)
        a.send(group_gift(1001, 1, 12, 10001, [10003, 10002, 10001]))  # 2 × 500, himself left out
        for client, whom in ((b, 10003), (c, 10002)):
            _, shown = await client.until(lambda t, p: t == 23 and struct.unpack_from("<I", p, 28)[0] == whom)
            self.assertEqual(struct.unpack_from("<II", shown, 32), (12, 1))
        _, bal = await a.until(lambda t, p: t == 25)
        self.assertEqual(self.accounts[10001].coins, 4000)
        a.send(group_gift(1001, 1, 12, 10001, [10003, 10002] * 5))  # the same two again, charged once each
        a.send(group_gift(1001, 1, 13, 10001, [10003, 10002]))  # 2 × 5000: refused whole
        _, refused = await a.until(lambda t, p: t == 22)
        self.assertEqual(struct.unpack_from("<I", refused, 12)[0], bank.NOT_ENOUGH)
        self.assertEqual(self.accounts[10001].coins, 3000)
        self.assertEqual((self.accounts[10003].points, self.accounts[10002].points), (2, 2))

    async def test_world_gift_reaches_every_room_and_pays_the_fee(self):
        self.accounts[10001].coins = 2_000_000
        a = await self.joined(10001, "pw1")
        a.send(world_gift(1001, 10001, 10004, 14, 0))  # a user who is in no room
        _, shown = await a.until(lambda t, p: t == 23)
        self.assertEqual(shown[12 + 28], 3)
        self.assertEqual(shown[12 + 29], 1, "on the track")
        self.assertEqual(struct.unpack_from("<h", shown, 12 + 40)[0], room_gifts.MODE_PLATFORM)
        self.assertEqual(self.accounts[10001].coins, 2_000_000 - room_gifts.WORLD_FEE - room_gifts.load_catalogue()[14])
        self.assertEqual(self.accounts[10004].points, 1)

    async def test_track_keeps_the_latest_big_gifts_for_whoever_enters(self):
        def slots(packet):
            """(slot, gift) of each record of an event 16."""
            return [(struct.unpack_from("<h", packet, at + 40)[0], struct.unpack_from("<I", packet, at + 20)[0])
                    for at in range(12, len(packet), 152)]

        self.accounts[10001].coins = 10_000_000
        a = await self.joined(10001, "pw1")
        b = await self.joined(10003, "pw3")
        for gift_id in (14, 15, 16, 13, 17, 14):  # 13 at 5,000 coins is no big gift
            a.send(gift(1001, 10001, 10003, gift_id, 1))
        _, moved = await b.until(lambda t, p: t == 16 and p[7] == 4)
        self.assertEqual(slots(moved), [(2, 17), (3, 16), (4, 15), (5, 14)], "the older ones move along")
        _, shown = await b.until(lambda t, p: t == 23)
        self.assertEqual(struct.unpack_from("<I", shown, 12 + 20)[0], 14, "then the new one, in slot 1")
        self.assertEqual(struct.unpack_from("<h", shown, 12 + 40)[0], 1)
        a.send(gift(1001, 10001, 10003, 15, 1))
        a.send(world_gift(1001, 10001, 10004, 13, 0))
        await b.until(lambda t, p: t == 23 and p[12 + 28] == 3)
        c = await self.joined(10002, "pw2")
        _, held = await c.until(lambda t, p: t == 16)
        self.assertEqual(slots(held), [(0, 13), (1, 15), (2, 14), (3, 17), (4, 16), (5, 15)])
        self.assertEqual(held[7], 6, "the header counts them")

    async def test_treasure_boxes_are_won_by_spending(self):
        self.accounts[10001].coins = 30_000_000
        a = await self.joined(10001, "pw1")
        await self.joined(10003, "pw3")
        a.send(request(119, struct.pack("<II32s", 1001, 10001, b"")))  # no box yet: nothing
        a.send(gift(1001, 10001, 10003, 1, 99999))  # 999,990 coins
        a.send(gift(1001, 10001, 10003, 16, 100))  # 100 × 100,000: past ten million in all
        a.send(request(119, struct.pack("<II32s", 1001, 10001, b"")))
        _, result = await a.until(lambda t, p: t == 118)
        user, room, prize, left, coins = struct.unpack_from("<II32xIII", result, 12)
        self.assertEqual((user, room, left), (10001, 1001, 0))
        self.assertIn(prize, room_gifts.TREASURE_PRIZES)
        self.assertEqual(coins, self.accounts[10001].coins)
        self.assertEqual(self.accounts.takings, 30_000_000 - coins, "the gifts in, the prize out")

    async def test_seals_and_the_props_gifts_keep_the_books(self):
        def total():
            return sum(a.coins + a.bank_balance for a in self.accounts.values()) + self.accounts.takings

        before = total()
        a = await self.joined(10001, "pw1")
        await self.joined(10003, "pw3")
        a.send(request(89, struct.pack("<IIIH2x", 1001, 10001, 10003, 7)))  # a seal of the default price
        await a.until(lambda t, p: t == 90)
        self.assertEqual((self.accounts[10001].coins, self.accounts.takings), (4900, 100))
        crowd = self.service.crowds[1001]
        for sim in crowd.sims():
            crowd.gift(sim)
            self.assertEqual(sim.account.coins, 10 ** 8, "the house tops the prop's purse up")
        self.assertEqual(total(), before)


class LuckyGifts(RoomServerTest):
    settings = {"room_sim_interval": 0, "room_lucky_chance": 1.0}

    async def test_the_room_hears_the_win_and_the_winner_his_balance(self):
        a = await self.joined(10001, "pw1")
        b = await self.joined(10003, "pw3")
        money = sum(x.coins + x.bank_balance for x in self.accounts.values()) + self.accounts.takings
        a.send(gift(1001, 10001, 10003, 21, 3))
        _, won = await b.until(lambda t, p: t == 114)
        room_id, user_id, gift_id, multiple, prize = struct.unpack_from("<IIHHI", won, 12)
        self.assertEqual((room_id, user_id, gift_id), (1001, 10001, 21))
        self.assertEqual(prize, 10 * multiple, "one piece's price times the multiple")
        _, balance = await a.until(lambda t, p: t == 25)
        self.assertEqual(struct.unpack_from("<I", balance, 20)[0], 5000 - 30 + prize)
        self.assertEqual(self.accounts[10001].coins, 5000 - 30 + prize)
        self.assertEqual(sum(x.coins + x.bank_balance for x in self.accounts.values()) + self.accounts.takings, money)
        a.send(gift(1001, 10001, 10003, 1, 1))  # a rose is no lucky gift
        a.send(gift(1001, 10001, 10003, 22, 1))
        seen = []
        while not seen or seen[-1][0] != 114:
            ptype, packet = await b.until(lambda t, p: t in (23, 114))
            seen.append((ptype, struct.unpack_from("<I", packet, 32)[0] if ptype == 23 else
                         struct.unpack_from("<H", packet, 20)[0]))
        self.assertEqual(seen, [(23, 1), (23, 22), (114, 22)], "the win after its gift")


class Effects(unittest.TestCase):
    def test_effect_files_and_bad_answers(self):
        status, ctype, body = flash_effects.route("3.gif")
        self.assertEqual((status, ctype), (200, "image/gif"))
        self.assertTrue(body.startswith(b"GIF89a") and body.endswith(b";"))
        self.assertEqual(flash_effects.route("3.gif")[2], body)
        for name in ("0.gif", "100.gif", "../3.gif", "3.swf", ""):
            self.assertEqual(flash_effects.route(name)[0], 404, name)
        self.assertGreater(len(flash_effects.route("huge.gif")[2]), 8 * 1024 * 1024)
        self.assertFalse(flash_effects.route("broken.gif")[2].endswith(b";"))


if __name__ == "__main__":
    unittest.main()
