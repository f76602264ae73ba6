"""Gifts in the reference room server: one user, the room, several users at
once or a user of any platform. Every charge is checked whole first and then
applied to the shared account store in one step (nothing awaits in between),
so a refused gift charges nothing and a group gift is paid for all or none.
What a gift costs goes to the house's takings; its receivers get points.
Refusals are the room server's codes, sent back in event 22."""
import logging
import os
import struct

import room_bank as bank
import room_wire as rw
from room_lucky import LUCKY_FLAG, LuckyDraw
from room_track import Track

log = logging.getLogger("room.gifts")

CHEQUE_GIFT = 250
MAX_COUNT = 99999
WORLD_FEE = 1_000_000      # a world gift's fee on top of the gift
BIG_GIFT = 10_000          # coins: a gift this dear goes on the room's track
TREASURE_SPEND = 10_000_000  # coins spent per treasure box won
TREASURE_PRIZES = (100, 500, 1000, 5000)
SEND_WORLD = 3
# The record's mode (s16 at offset 40): what the clients do beyond the gift line.
MODE_PLATFORM, MODE_TRACK, MODE_PLAIN = 0, 1, 2
TREASURE_RECORD = struct.Struct("<II32sIIII")
assert TREASURE_RECORD.size == 56
DEFAULT_CATALOGUE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                 "deploy", "program", "items", "gift.conf")


def catalogue_entries(path=DEFAULT_CATALOGUE):
    """The fields of each well-formed gift line of a gift.conf (the client's catalogue); none when unreadable."""
    try:
        with open(path, encoding="utf-8-sig") as f:
            lines = f.read().splitlines()
    except OSError:
        return
    for line in lines:
        key, _, value = line.partition("=")
        fields = value.split(";")
        if key == "gift" and len(fields) >= 10 and fields[0].isdigit() and fields[2].isdigit():
            yield fields


def load_catalogue(path=DEFAULT_CATALOGUE):
    """Prices by gift number; the first line of a number counts."""
    prices = {}
    for fields in catalogue_entries(path):
        prices.setdefault(int(fields[0]), int(fields[2]))
    return prices


def lucky_gifts(path=DEFAULT_CATALOGUE):
    return {int(fields[0]) for fields in catalogue_entries(path) if fields[8] == LUCKY_FLAG}


def charge(store, sender, receivers, cost, count):
    """`cost` from the sender to the house and `count` points to each receiver, or nothing."""
    if sender.coins < cost:
        return bank.NOT_ENOUGH
    if any(not 0 <= r.points + count <= bank.U32_MAX for r in receivers):
        return bank.TOO_MUCH
    sender.coins -= cost
    store.takings += cost
    for r in receivers:
        r.points += count
    return bank.OK


class Gifts:
    """The gift operations of a world (rooms, accounts, prices)."""

    def __init__(self, world):
        self.world = world
        self.tracks = {}  # room number -> Track
        self.lucky = LuckyDraw(lucky_gifts())

    def track(self, room):
        return self.tracks.setdefault(room.room_id, Track())

    def price(self, gift_id):
        return self.world.gift_prices.price(gift_id)

    def receiver(self, room, target_id, kind):
        """(account, name, channel) of a target; the room itself takes no account."""
        if target_id == room.room_id:
            return None, room.name, 0
        target = room.users.get(target_id)
        if target is not None:
            return target.account, target.nickname, target.channel_id
        if kind == SEND_WORLD and target_id in self.world.accounts:
            account = self.world.accounts[target_id]
            return account, account.nickname, 0
        return False, "", 0

    def give(self, room, sender, target_ids, gift_id, count, anonymous=0, broadcast=1, message="",
             kind=2, platform=0):
        """Charges one gift to every target at once and announces it; a refusal code or OK."""
        if not 1 <= count <= MAX_COUNT or not target_ids or sender.user_id in target_ids:
            return bank.BAD_REQUEST
        targets = [self.receiver(room, t, kind) for t in target_ids]
        if any(account is False for account, _, _ in targets):
            return bank.BAD_REQUEST
        accounts = [a for a, _, _ in targets if a is not None]
        cost = self.price(gift_id) * count * len(target_ids) + (WORLD_FEE if kind == SEND_WORLD else 0)
        code = bank.logged("gift", sender.user_id, charge(self.world.accounts, sender.account, accounts, cost, count))
        if code != bank.OK:
            return code
        self.spent(sender, cost)
        for target_id, (_, name, channel) in zip(target_ids, targets):
            self.announce(room, sender, target_id, name, channel, gift_id, count, anonymous, broadcast, message,
                          kind, platform, cost >= BIG_GIFT)
        won = self.lucky.draw(self.world.accounts, room, sender, gift_id, self.price(gift_id))
        if won:
            self.world.broadcast(room, won)
        self.tell_balances(room, [sender.account] + accounts)
        return bank.OK

    def announce(self, room, sender, target_id, name, channel, gift_id, count, anonymous, broadcast, message,
                 kind, platform, big):
        mode = MODE_PLATFORM if kind == SEND_WORLD else MODE_TRACK if big else MODE_PLAIN
        record = rw.gift_record(room.room_id, sender, target_id, name, gift_id, count, kind, anonymous, broadcast,
                                mode, channel, message, platform, on_track=int(big or kind == SEND_WORLD),
                                time=int(self.world.clock()))
        rooms = self.world.rooms.values() if kind == SEND_WORLD else [room]
        for r in rooms:
            if kind == SEND_WORLD:
                self.track(r).add_world(record)
            elif big:
                moved = self.track(r).add_big(record)
                if moved:
                    self.world.broadcast(r, moved)
            self.world.broadcast(r, rw.event(rw.EV_GIFT, record))

    def tell_balances(self, room, accounts):
        seen = set()
        for account in accounts:
            if account.user_id in seen:
                continue
            seen.add(account.user_id)
            for r in self.world.rooms.values():
                user = r.users.get(account.user_id)
                if user is not None and user.session is not None:
                    user.session.send(rw.balance(account.user_id, account.coins, account.points))

    def spent(self, sender, cost):
        """Every ten million coins spent wins a treasure box."""
        before = sender.spent // TREASURE_SPEND
        sender.spent += cost
        sender.treasure_boxes += sender.spent // TREASURE_SPEND - before

    def open_treasure_box(self, room, user, prize):
        """One box opened: the prize to the opener (118), the room told (120)."""
        if user.treasure_boxes <= 0 or not bank._fits(user.account.coins + prize):
            return bank.NOT_ENOUGH
        user.treasure_boxes -= 1
        user.account.coins += prize
        self.world.accounts.takings -= prize
        record = TREASURE_RECORD.pack(user.user_id, room.room_id, rw.text(user.nickname, 32), prize,
                                      user.treasure_boxes, user.account.coins, 0)
        user.session.send(rw.event(rw.EV_TREASURE, record))
        self.world.broadcast(room, rw.event(rw.EV_TREASURE_ALL, record), exclude=user.user_id)
        return bank.OK
