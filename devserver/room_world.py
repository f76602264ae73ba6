"""Everything the room servers of both network lines share: the rooms, who is
in them, the shared account store, and the operations that change them and
tell the room about it."""
import logging
import time

import accounts as acc
import room_bank as bank
import room_gifts
import room_wire as rw
from room_rights import PrivilegeTable, RoomRights
from room_state import (MIC_BITS, MIC_OFF, MIC_PUBLIC, MIC_QUEUED, SPECIAL_LEVEL, SWITCH_AUTO_QUEUE,
                        KICK_SECONDS, RoomUser, load_rooms)

log = logging.getLogger("room")

GUEST_FIRST_ID = 90000001

# Join refusals.
USERNAME_PASSWD_ERROR = 405
USERID_INBLACK = 410
USERID_ONKICK = 411
USER_NOTEXIST = 413
ROOM_NOTEXIST = 501
ROOM_IS_FULL = 502
ROOMPWD_ERROR = 503
# Removal reasons.
REASON_ELSEWHERE = 701
CHEQUE_GIFT = room_gifts.CHEQUE_GIFT


class RoomWorld:
    def __init__(self, accounts, rooms_path, clock=time.time):
        self.accounts = accounts  # the login server's store: coins spent here are gone there
        self.rooms, self.gift_prices = load_rooms(rooms_path)
        # The client's catalogue prices what rooms.json does not.
        for gift_id, price in room_gifts.load_catalogue().items():
            self.gift_prices.prices.setdefault(gift_id, price)
        self.gifts = room_gifts.Gifts(self)
        self.clock = clock
        self.rights = RoomRights(PrivilegeTable())
        self.faults = None  # set by the server: room_faults.Faults
        self.joins = []     # what each join asked and got, passwords left out (tests read it)

    # ---- what the site reads ---------------------------------------------------
    def user_counts(self):
        """Live users per room number, simulated ones included."""
        return {room_id: len(room.users) for room_id, room in self.rooms.items()}

    # ---- sending --------------------------------------------------------------------
    def broadcast(self, room, packet, exclude=None, channel=None):
        for user in list(room.users.values()):
            if user.session is None or user.user_id == exclude:
                continue
            if channel is not None and user.channel_id != channel:
                continue
            user.session.send(packet)

    # ---- joining and leaving -----------------------------------------------------
    def account_for_join(self, request):
        """The account a join names, or the refusal code."""
        uid = request["user_id"]
        if uid >= GUEST_FIRST_ID:
            return acc.Account(uid, level=0, nickname="游客%d" % uid), None
        account = self.accounts.get(uid)
        if account is None:
            return None, USER_NOTEXIST
        password = request["login_password"].decode(acc.WIRE_ENCODING, errors="replace")
        if account.password != password:
            return None, USERNAME_PASSWD_ERROR
        return account, None

    def join_refusal(self, room, account, request):
        if room is None:
            return ROOM_NOTEXIST
        uid = account.user_id
        if uid in room.blacklist:
            return USERID_INBLACK
        if room.is_kicked(uid, self.clock()):
            return USERID_ONKICK
        typed = request["room_password"].decode(acc.WIRE_ENCODING, errors="replace")
        if room.password and typed != room.password and not room.is_owner(uid):
            return ROOMPWD_ERROR
        present = uid in room.users
        if not present and len(room.users) >= room.capacity and not room.is_manager(uid):
            return ROOM_IS_FULL
        return None

    def join(self, session, request):
        """Joins `session` to the room its request names; returns the error code or None."""
        room = self.rooms.get(request["room_id"])
        account, code = self.account_for_join(request)
        if code is None:
            code = self.join_refusal(room, account, request)
        if code is None and self.faults:
            code = self.faults.join_refusal()
        self.joins.append({"user_id": request["user_id"], "room_id": request["room_id"],
                           "entry_flags": request["entry_flags"], "refused": code})
        if code is not None:
            log.info("join %d to room %d refused (%d)", request["user_id"], request["room_id"], code)
            return code
        self.leave_current(session)
        old = room.users.get(account.user_id)
        if old is not None:
            self.push_out(room, old, REASON_ELSEWHERE)
        user = RoomUser(account, session, channel_id=room.first_channel())
        user.flags = request["entry_flags"] & 0x800
        if account.user_id in room.special:
            user.level_override = SPECIAL_LEVEL
        session.user, session.room = user, room
        self.send_room_to(room, user)
        room.users[account.user_id] = user
        self.broadcast(room, rw.event(rw.EV_USER_ENTERED, rw.user_record(user)), exclude=user.user_id)
        log.info("user %d joined room %d", user.user_id, room.room_id)
        return None

    def send_room_to(self, room, user):
        session = user.session
        session.send(rw.join_reply(room, user, room.channel_managers(user.channel_id), room.special))
        session.send(rw.channel_full_list(c.entry() for c in room.channels.values()))
        records = [rw.user_record(u, 1) for u in room.users.values()] + [rw.user_record(user, 1)]
        for packet in rw.user_list_events(records):
            session.send(packet)
        session.send(rw.notices_event(room.room_id, list(enumerate(room.notices))))
        session.send(rw.mic_queue(room.mic_queue))
        session.send(rw.pack("<II", rw.EV_FAVOURITE, 0, int(user.user_id in room.favourites)))
        track = self.gifts.track(room).event()
        if track:
            session.send(track)

    def remove(self, room, user, operator=None, reason=0, tell_target=True):
        """Takes `user` out of `room` and tells everybody (him too, when asked)."""
        if room.users.get(user.user_id) is not user:
            return
        if user.flags & MIC_BITS:
            self.set_mic(room, user, user, MIC_OFF, 0)
        packet = rw.user_removed(room.room_id, user.user_id if operator is None else operator,
                                 user.user_id, reason)
        self.broadcast(room, packet, exclude=None if tell_target else user.user_id)
        del room.users[user.user_id]
        if user.session is not None and user.session.user is user:
            user.session.user, user.session.room = None, None

    def leave_current(self, session):
        if session.user is not None and session.room is not None:
            self.remove(session.room, session.user, tell_target=False)

    def push_out(self, room, user, reason):
        """Server removal (operator 0): the user's connection is told, then ended."""
        self.remove(room, user, operator=0, reason=reason)
        if user.session is not None:
            user.session.close()

    def kick(self, room, operator, target):
        room.kicked[target.user_id] = self.clock() + KICK_SECONDS
        self.remove(room, target, operator=operator.user_id)

    # ---- microphones --------------------------------------------------------------
    def set_mic(self, room, operator, target, state, slot, param1=0, param2=0):
        old = target.flags & MIC_BITS
        target.flags &= ~MIC_BITS
        if state == MIC_PUBLIC:
            wanted = 0 < slot <= room.public_slots() and not self.slot_taken(room, slot)
            slot = slot if wanted else room.free_public_slot()
            if not slot:
                target.flags |= old
                return False
            target.mic_slot = slot
        if state != MIC_OFF:
            target.flags |= state
            target.charge_param1, target.charge_param2 = param1, param2
        if target.user_id in room.mic_queue and state != MIC_QUEUED:
            room.mic_queue.remove(target.user_id)
        elif state == MIC_QUEUED and target.user_id not in room.mic_queue:
            room.mic_queue.append(target.user_id)
        self.broadcast(room, rw.mic_changed(room.room_id, operator.user_id, target.user_id, state,
                                            target.mic_slot if state == MIC_PUBLIC else 0, param1, param2))
        if state == MIC_QUEUED or old == MIC_QUEUED:
            self.broadcast(room, rw.mic_queue(room.mic_queue))
        if old == MIC_PUBLIC and state != MIC_PUBLIC:
            self.next_from_queue(room)
        return True

    def slot_taken(self, room, slot):
        return any(u.flags & MIC_PUBLIC and u.mic_slot == slot for u in room.users.values())

    def next_from_queue(self, room):
        """With automatic queueing on, a freed public mic goes to the first queued user."""
        if not room.switches & SWITCH_AUTO_QUEUE or not room.mic_queue:
            return
        user = room.users.get(room.mic_queue[0])
        if user is not None and room.free_public_slot():
            self.set_mic(room, user, user, MIC_PUBLIC, 0)

    # ---- money ------------------------------------------------------------------------
    def give_gift(self, room, sender, target_id, gift_id, count, anonymous, broadcast, message,
                  slot=room_gifts.MODE_PLAIN):
        """Charges and announces one gift or cheque; a refusal code or OK."""
        if gift_id != CHEQUE_GIFT:
            return self.gifts.give(room, sender, [target_id], gift_id, count, anonymous, broadcast, message)
        target = room.users.get(target_id)
        receiver = self.accounts.get(target_id) or (target.account if target else None)
        code = bank.write_cheque(sender.account, receiver, count, self.gift_prices.cheque_unit)
        if bank.logged("cheque", sender.user_id, code) != bank.OK:
            return code
        record = rw.gift_record(room.room_id, sender, target_id, target.nickname if target else room.name,
                                gift_id, count, 2, anonymous, broadcast, slot,
                                target.channel_id if target else 0, message)
        self.broadcast(room, rw.event(rw.EV_GIFT, record))
        # The receiver hears his purse in whichever room he is.
        self.gifts.tell_balances(room, [sender.account, receiver])
        return bank.OK

    def charge(self, account, amount):
        """A fee to the house (a seal)."""
        if amount <= 0 or account.coins < amount:
            return False
        account.coins -= amount
        self.accounts.takings += amount
        return True
