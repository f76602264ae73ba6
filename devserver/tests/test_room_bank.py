"""The reference room server's bank, cheques and points exchange: each
refusal leaves every balance as it was, each success moves exactly the amount,
and the room's answers over a real connection carry the store's balances."""
import hashlib
import os
import random
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

import accounts as acc  # noqa: E402
import room_bank as bank  # noqa: E402
from test_room_server import RoomServerTest, gift, request  # noqa: E402

DEFAULT = hashlib.md5(b"480957").hexdigest()
U32_MAX = 0xFFFFFFFF


def account(coins=0, bank_balance=0, points=0, level=64, user_id=1):
    return acc.Account(user_id, level=level, coins=coins, bank_balance=bank_balance, points=points)


def money(a):
    return a.coins, a.bank_balance, a.points


class Operations(unittest.TestCase):
    def test_bank_operation(self):
        cases = [  # coins, bank, digest, amount, code, coins after, bank after
            (500, 0, DEFAULT, 200, bank.OK, 300, 200),
            (500, 300, DEFAULT, -300, bank.OK, 800, 0),
            (500, 0, "0" * 32, 100, bank.WRONG_PASSWORD, 500, 0),
            (500, 0, DEFAULT, 501, bank.NOT_ENOUGH, 500, 0),
            (500, 10, DEFAULT, -11, bank.NOT_ENOUGH, 500, 10),
            (500, 0, DEFAULT, 0, bank.BAD_REQUEST, 500, 0),
            (500, U32_MAX - 100, DEFAULT, 101, bank.TOO_MUCH, 500, U32_MAX - 100),
            (U32_MAX - 5, 10, DEFAULT, -6, bank.TOO_MUCH, U32_MAX - 5, 10),
            (U32_MAX, 0, DEFAULT, 2 ** 31 - 1, bank.OK, U32_MAX - 2 ** 31 + 1, 2 ** 31 - 1),
        ]
        for coins, balance, digest, amount, code, coins_after, bank_after in cases:
            with self.subTest(amount=amount, coins=coins, bank=balance):
                a = account(coins, balance)
                self.assertEqual(bank.bank_operation(a, digest, amount), code)
                self.assertEqual((a.coins, a.bank_balance), (coins_after, bank_after))

    def test_bank_password_change_needs_the_old_digest(self):
        a = account()
        new = hashlib.md5(b"new").hexdigest()
        self.assertEqual(bank.change_bank_password(a, "1" * 32, new), bank.WRONG_PASSWORD)
        self.assertEqual(bank.change_bank_password(a, DEFAULT, "short"), bank.BAD_REQUEST)
        self.assertEqual(a.bank_digest, DEFAULT)
        self.assertEqual(bank.change_bank_password(a, DEFAULT, new), bank.OK)
        self.assertEqual(bank.bank_operation(a, DEFAULT, 1), bank.WRONG_PASSWORD)

    def test_cheque(self):
        cases = [  # sender coins, receiver coins, receiver points, receiver level, count, code
            (1_000_000, 0, 0, 64, 100, bank.OK),
            (50_000_000, 0, 0, 64, 5000, bank.OK),
            (999_999, 0, 0, 64, 100, bank.NOT_ENOUGH),
            (10 ** 9, 0, 0, 64, 99, bank.BAD_REQUEST),
            (10 ** 9, 0, 0, 64, 5001, bank.BAD_REQUEST),
            (10 ** 9, 0, 0, 0, 100, bank.BAD_REQUEST),
            (10 ** 9, U32_MAX - 999_999, 0, 64, 100, bank.TOO_MUCH),
            (10 ** 9, 0, U32_MAX - 99, 64, 100, bank.TOO_MUCH),
            (10 ** 9, 0, U32_MAX - 100, 64, 100, bank.OK),
        ]
        for sender_coins, receiver_coins, points, level, count, code in cases:
            with self.subTest(count=count, sender=sender_coins, receiver=receiver_coins, points=points, level=level):
                a, b = account(sender_coins), account(receiver_coins, points=points, level=level, user_id=2)
                self.assertEqual(bank.write_cheque(a, b, count, 10000), code)
                done = code == bank.OK
                moved = count * 10000 if done else 0
                self.assertEqual((a.coins, b.coins), (sender_coins - moved, receiver_coins + moved))
                self.assertEqual(b.points, points + (count if done else 0))
        a = account(10 ** 9)
        self.assertEqual(bank.write_cheque(a, a, 100, 10000), bank.BAD_REQUEST)
        self.assertEqual(bank.write_cheque(a, None, 100, 10000), bank.BAD_REQUEST)

    def test_points_exchange(self):
        cases = [  # points, coins, asked, code
            (500, 0, 500, bank.OK), (500, 0, 501, bank.NOT_ENOUGH), (500, 0, 0, bank.BAD_REQUEST),
            (500, U32_MAX - 9, 1, bank.TOO_MUCH),
        ]
        for points, coins, asked, code in cases:
            with self.subTest(asked=asked, coins=coins):
                a, store = account(coins, points=points), acc.AccountStore()
                self.assertEqual(bank.exchange_points(store, a, asked), code)
                done = code == bank.OK
                self.assertEqual((a.points, a.coins),
                                 (points - asked, coins + asked * bank.POINT_VALUE) if done else (points, coins))
                self.assertEqual(store.takings, -asked * bank.POINT_VALUE if done else 0, "the house pays")

    def test_random_operations_make_and_lose_no_coin(self):
        rng = random.Random(7)
        people = [account(rng.randrange(0, 10 ** 8), rng.randrange(0, 10 ** 8), rng.randrange(0, 10 ** 4),
                          user_id=i) for i in range(5)]
        store = acc.AccountStore({a.user_id: a for a in people})

        def total():
            return sum(a.coins + a.bank_balance for a in people) + store.takings

        before = total()
        for _ in range(1000):
            a, b = rng.choice(people), rng.choice(people)
            op = rng.randrange(3)
            if op == 0:
                bank.bank_operation(a, DEFAULT, rng.randrange(-10 ** 8, 10 ** 8))
            elif op == 1:
                bank.write_cheque(a, b, rng.randrange(90, 5100), 10000)
            else:
                bank.exchange_points(store, a, rng.randrange(-5, 2000))
            self.assertTrue(all(0 <= v <= U32_MAX for p in people for v in money(p)))
        self.assertEqual(total(), before)


def bank_request(user, room, amount, digest):
    return request(124, struct.pack("<IIi", user, room, amount) + digest.encode().ljust(34, b"\0"))


class OverTheWire(RoomServerTest):
    async def test_deposit_withdraw_and_a_wrong_password_answer_with_the_store_balances(self):
        c = await self.joined(10003, "pw3")  # 150 coins, 100 in the bank
        for amount, digest, expected in [(100, DEFAULT, (200, 50)), (-150, DEFAULT, (50, 200)),
                                         (10, "0" * 32, (50, 200)), (201, DEFAULT, (50, 200))]:
            c.send(bank_request(10003, 1001, amount, digest))
            _, answer = await c.until(lambda t, p: t == 125)
            self.assertEqual(struct.unpack_from("<II", answer, 20), expected)
            self.assertEqual((self.accounts[10003].bank_balance, self.accounts[10003].coins), expected)

    async def test_bank_password_change_then_only_the_new_digest_opens_the_bank(self):
        c = await self.joined(10003, "pw3")
        new = hashlib.md5(b"secret").hexdigest()
        c.send(request(111, struct.pack("<IIB", 1001, 10003, 2) + b"1" * 32 + b"\0\0" + new.encode() + b"\0\0"))
        ptype, _ = await c.until(lambda t, p: t in (112, 113))
        self.assertEqual(ptype, 113)
        c.send(request(111, struct.pack("<IIB", 1001, 10003, 2) + DEFAULT.encode() + b"\0\0" + new.encode() + b"\0\0"))
        _, changed = await c.until(lambda t, p: t in (112, 113))
        self.assertEqual((changed[5], changed[16]), (112, 2))
        c.send(bank_request(10003, 1001, 10, DEFAULT))
        _, answer = await c.until(lambda t, p: t == 125)
        self.assertEqual(struct.unpack_from("<I", answer, 20)[0], 100)
        c.send(bank_request(10003, 1001, 10, new))
        _, answer = await c.until(lambda t, p: t == 125)
        self.assertEqual(struct.unpack_from("<I", answer, 20)[0], 110)

    async def test_cheque_moves_coins_and_both_sides_hear_their_balances(self):
        self.accounts[10001].coins = 3_000_000
        a = await self.joined(10001, "pw1")
        b = await self.joined(10002, "pw2")
        a.send(gift(1001, 10001, 10002, 250, 200))
        _, shown = await b.until(lambda t, p: t == 23)
        self.assertEqual(struct.unpack_from("<II", shown, 32), (250, 200))
        _, mine = await a.until(lambda t, p: t == 25)
        _, theirs = await b.until(lambda t, p: t == 25)
        self.assertEqual(struct.unpack_from("<II", mine, 16), (10001, 1_000_000))
        self.assertEqual(struct.unpack_from("<II", theirs, 16), (10002, 2_001_000))
        a.send(gift(1001, 10001, 10002, 250, 101))
        ptype, _ = await a.until(lambda t, p: t in (22, 23))
        self.assertEqual(ptype, 22)
        self.assertEqual((self.accounts[10001].coins, self.accounts[10002].coins), (1_000_000, 2_001_000))

    async def test_cheque_reaches_a_receiver_in_another_room_and_nobody_else(self):
        self.accounts[10002].coins = 3_000_000
        a = await self.joined(10002, "pw2")
        b = await self.joined(10001, "pw1", room=1002)
        a.send(gift(1001, 10002, 90000005, 250, 100))  # a guest's number: dropped, nothing charged
        a.send(gift(1001, 10002, 10001, 250, 100))
        _, theirs = await b.until(lambda t, p: t == 25)
        self.assertEqual(struct.unpack_from("<III", theirs, 16), (10001, 1_005_000, 10 + 100))
        ptype, mine = await a.until(lambda t, p: t in (22, 25))
        self.assertEqual((ptype, struct.unpack_from("<I", mine, 20)[0]), (25, 2_000_000))

    async def test_points_exchange_answers_with_the_balance(self):
        c = await self.joined(10001, "pw1")  # 5000 coins, 10 points
        for asked, expected in [(11, (5000, 10)), (10, (5100, 0))]:
            c.send(request(109, struct.pack("<III", 1001, 10001, asked)))
            _, answer = await c.until(lambda t, p: t == 25)
            self.assertEqual(struct.unpack_from("<II", answer, 20), expected)

    async def test_clients_at_once_make_and_lose_no_coin(self):
        """Three clients pipeline 1,000 random deposits, withdrawals, cheques and
        exchanges; cheques all go to 10003, who exchanges nothing, so the others'
        lost points are exactly what was exchanged."""
        for uid, coins in ((10001, 300_000_000), (10002, 200_000_000)):
            self.accounts[uid].coins, self.accounts[uid].points = coins, 5000
        people = (10001, 10002, 10003)
        before = {uid: money(self.accounts[uid]) for uid in people}
        clients = {uid: await self.joined(uid, "pw%d" % (uid - 10000)) for uid in people}
        rng = random.Random(11)
        for n in range(1000):
            uid = people[n % 3]
            op = rng.randrange(3) if uid != 10003 else 0
            if op == 0:
                digest = DEFAULT if rng.random() < 0.9 else "f" * 32
                clients[uid].send(bank_request(uid, 1001, rng.randrange(-3_000_000, 3_000_000), digest))
            elif op == 1:
                clients[uid].send(gift(1001, uid, 10003, 250, rng.randrange(95, 5010)))
            else:
                clients[uid].send(request(109, struct.pack("<IIi", 1001, uid, rng.randrange(-10, 400))))
        for uid, c in clients.items():
            c.send(request(93, struct.pack("<II", 1001, uid)))  # a favourite: its answer comes after all the rest
            await c.until(lambda t, p: t == 95, timeout=10)
        after = {uid: money(self.accounts[uid]) for uid in people}
        exchanged = sum(before[uid][2] - after[uid][2] for uid in (10001, 10002))
        self.assertGreater(exchanged, 0)
        self.assertGreater(after[10003][0], before[10003][0], "some cheques went through")
        purses = lambda m: sum(c + b for c, b, _ in m.values())  # noqa: E731
        self.assertEqual(purses(after), purses(before) + exchanged * bank.POINT_VALUE)
        self.assertEqual(self.accounts.takings, -exchanged * bank.POINT_VALUE)
        self.assertTrue(all(0 <= v <= U32_MAX for m in after.values() for v in m))


if __name__ == "__main__":
    unittest.main()
