"""A room's track: the gift records its clients show in the six slots above
their private views. Slot 0 holds the latest world gift, slots 1..5 the room's
latest big gifts, newest in slot 1. A client entering the room is sent every
held slot (event 16); a new big gift first moves the older ones along, so the
room's clients keep the same five."""
import struct

import room_wire as rw

SLOTS = 6
SLOT_AT = 40  # the record's slot (s16)


def in_slot(record, slot):
    return record[:SLOT_AT] + struct.pack("<h", slot) + record[SLOT_AT + 2:]


def slots_event(records):
    """Event 16 carrying `records`, or None when there are none."""
    return rw.event(rw.EV_GIFT_SLOTS, b"".join(records), 0, len(records)) if records else None


class Track:
    def __init__(self):
        self.world = None
        self.big = []  # newest first

    def add_world(self, record):
        self.world = record

    def add_big(self, record):
        """Takes a big gift for slot 1; returns the event moving the older ones to 2..5, or None."""
        self.big = [record] + self.big[:SLOTS - 2]
        return slots_event([in_slot(r, i + 2) for i, r in enumerate(self.big[1:])])

    def event(self):
        """Every held slot, for a client entering the room; None while the track is empty."""
        held = ([in_slot(self.world, 0)] if self.world else []) + [in_slot(r, i + 1) for i, r in enumerate(self.big)]
        return slots_event(held)
