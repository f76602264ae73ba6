"""Misbehaviour of the room server, switched on per run, so the client's
handling of a broken peer can be tried: the `room_fault` setting."""
import asyncio
import struct

import room_wire as rw

FAULTS = ("none", "drop", "stall", "truncated", "oversized", "push_out", "refuse_joins")
SESSION_ERROR = 601
PROTOCOL_VERSION_ERROR = 602


class Faults:
    """What goes wrong, and when: every fault but refuse_joins strikes a
    joined session `delay` seconds after its join reply."""

    def __init__(self, mode="none", delay=0.5, refuse_code=SESSION_ERROR):
        if mode not in FAULTS:
            raise ValueError("unknown room fault " + mode)
        self.mode = mode
        self.delay = delay
        self.refuse_code = refuse_code

    def join_refusal(self):
        return self.refuse_code if self.mode == "refuse_joins" else None

    def after_join(self, session):
        if self.mode in ("none", "refuse_joins"):
            return
        asyncio.get_running_loop().call_later(self.delay, self.strike, session)

    def strike(self, session):
        if session.closed:
            return
        if self.mode == "drop":
            session.close()
        elif self.mode == "stall":
            session.stall()
        elif self.mode == "truncated":
            # A chat event that claims 200 bytes, cut after 60, then the end.
            whole = rw.event(rw.EV_CHAT, bytes(188))
            session.send(whole[:60])
            session.close()
        elif self.mode == "oversized":
            # A header claiming 4097 bytes: the client drops what it has and reads on.
            session.send(struct.pack("<i", 4097) + bytes(60))
        elif self.mode == "push_out":
            session.send(rw.error_event(SESSION_ERROR))
            session.close()
