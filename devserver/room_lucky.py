"""Lucky gifts: a gift whose catalogue entry says "lucky" in its extra field
now and then wins its sender a multiple of one piece's price. The prize comes
off the house's takings in the same step as it is paid, and the sender's room
hears of it (event 114) before the balances."""
import logging
import random
import struct

import room_bank as bank
import room_wire as rw

log = logging.getLogger("room.lucky")

LUCKY_FLAG = "lucky"
# Multiples and how often each is drawn.
MULTIPLES = (10, 50, 100, 500)
WEIGHTS = (70, 22, 6, 2)
LUCKY_RECORD = struct.Struct("<IIHHI")  # room, winner, gift, multiple, prize


class LuckyDraw:
    def __init__(self, lucky_ids, chance=0.1, rng=None):
        self.lucky_ids = frozenset(lucky_ids)
        self.chance = chance  # per send of a lucky gift
        self.rng = rng or random.Random()

    def draw(self, store, room, sender, gift_id, price):
        """Pays a won prize and returns the room's event 114, or None."""
        if gift_id not in self.lucky_ids or self.rng.random() >= self.chance:
            return None
        multiple = self.rng.choices(MULTIPLES, WEIGHTS)[0]
        prize = price * multiple
        if prize <= 0 or not bank._fits(sender.account.coins + prize):
            return None
        sender.account.coins += prize
        store.takings -= prize
        log.info("lucky gift %d of %d won %d times: %d coins", gift_id, sender.user_id, multiple, prize)
        return rw.event(rw.EV_LUCKY_GIFT, LUCKY_RECORD.pack(room.room_id, sender.user_id, gift_id, multiple, prize))
