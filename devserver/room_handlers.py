"""The server side of each room request: one function per request type,
called with the world, the session and the whole packet (length checked)."""
import logging
import random
import struct

import accounts as acc
import room_bank as bank
import room_gifts
from room_gifts import CHEQUE_GIFT
import room_rights as rr
import room_wire as rw
from room_state import (MIC_BITS, MIC_CHARGE, MIC_OFF, MIC_PUBLIC, MIC_QUEUED, MUTE_SECONDS, SEAL_SECONDS,
                        SWITCH_NO_DICE, SWITCH_NO_PUBLIC_MIC, SWITCH_NO_WHISPER, Channel)

log = logging.getLogger("room")

CHAT_DICE = 5
MAX_CHANNELS = 20
# The room's id lists that list operations change, by list number.
MEMBER_LISTS = {1: "managers", 2: "temp_managers", 3: "blacklist"}


def in_room(handler):
    """Runs `handler` only for a session that is in a room, with its user and room."""
    def run(world, session, packet):
        if session.user is None or session.room is None:
            return
        handler(world, session.room, session.user, packet)
    run.__name__ = handler.__name__
    return run


def join_room(world, session, packet):
    code = world.join(session, rw.decode_join(packet))
    if code is not None:
        session.send(rw.error_event(code))
    elif world.faults:
        world.faults.after_join(session)


@in_room
def remove_user(world, room, user, packet):
    _room_id, _operator, target_id = struct.unpack_from("<III", packet, 12)
    if target_id == user.user_id:
        world.remove(room, user, tell_target=False)
        return
    target = room.users.get(target_id)
    if target is not None and world.rights.may_over(room, user, rr.KICK, target):
        world.kick(room, user, target)


@in_room
def chat_message(world, room, user, packet):
    chat = rw.decode_chat(packet)
    if user.muted(world.clock()):
        return
    if chat["kind"] == CHAT_DICE and room.switches & SWITCH_NO_DICE:
        return
    target = room.users.get(chat["target_id"])
    name = target.nickname if target else ""
    private = bool(chat["private"]) and chat["target_id"] != 0
    if private and room.switches & SWITCH_NO_WHISPER:
        return
    out = rw.chat_event(room.room_id, user, chat["target_id"], name, chat["kind"], int(private), chat["text"])
    if not private:
        world.broadcast(room, out)
        return
    # A whisper reaches its addressee and comes back to its sender, nobody else.
    for whom in (target, user):
        if whom is not None and whom.session is not None:
            whom.session.send(out)


def refused(user, code):
    """Not enough coins, or too many for a field: the sender hears the code; requests
    no client window lets through are dropped."""
    if code in (bank.NOT_ENOUGH, bank.TOO_MUCH):
        user.session.send(rw.pack("<I", rw.EV_GIFT_NO_MONEY, code))


@in_room
def send_gift(world, room, user, packet):
    gift = rw.decode_gift(packet)
    if gift["gift_id"] == CHEQUE_GIFT:
        code = world.give_gift(room, user, gift["target_id"], CHEQUE_GIFT, gift["count"], 0, 1, gift["message"])
    else:
        code = world.gifts.give(room, user, [gift["target_id"]], gift["gift_id"], gift["count"], gift["anonymous"],
                                gift["broadcast"], gift["message"], gift["send_kind"], gift["platform"])
    refused(user, code)


@in_room
def group_gift(world, room, user, packet):
    gift = rw.decode_group_gift(packet)
    receivers = [r for r in dict.fromkeys(gift["receivers"]) if r != user.user_id]
    code = world.gifts.give(room, user, receivers, gift["gift_id"], 1, 0, 1, gift["message"])
    refused(user, code)


@in_room
def update_user_info(world, room, user, packet):
    _room, _own, vest, gender = struct.unpack_from("<IIIB", packet, 12)
    account = user.account
    account.vest_color, account.gender = vest, gender
    account.nickname = rw.read_text(packet[25:57]) or account.nickname
    account.signature = rw.read_text(packet[57:121])
    user.session.send(rw.user_info_reply(account))


@in_room
def change_nickname(world, room, user, packet):
    user.account.nickname = rw.read_text(packet[20:52]) or user.account.nickname
    world.broadcast(room, rw.event(rw.EV_NICKNAME, struct.pack("<II32s", room.room_id, user.user_id,
                                                                rw.text(user.nickname, 32))),
                    exclude=user.user_id)


@in_room
def change_vest_color(world, room, user, packet):
    user.account.vest_color = rw.u32(packet, 20)
    world.broadcast(room, rw.pack("<III", rw.EV_VEST_COLOR, room.room_id, user.user_id, user.vest_color),
                    exclude=user.user_id)


@in_room
def upload_room_info(world, room, user, packet):
    info = rw.decode_room_info(packet)
    if not world.rights.may(room, user, rr.ROOM_INFO) or info["room_id"] != room.room_id:
        return
    room.owner = info["owner"] or room.owner
    room.deputies = info["deputies"]
    room.switches, room.name, room.topic = info["switches"], info["name"] or room.name, info["topic"]
    if info["password"] is not None:
        room.password = info["password"]
    user.session.send(rw.event(rw.EV_INFO_SAVED))
    world.broadcast(room, rw.room_info_event(room, room.special))


@in_room
def upload_manager_list(world, room, user, packet):
    if not world.rights.may(room, user, rr.MANAGERS):
        return
    channel_id, count = rw.u32(packet, 17), rw.u16(packet, 88)
    ids = list(struct.unpack_from("<%dI" % count, packet, 90))[:200]
    channel = room.channels.get(channel_id)
    if channel is not None:
        channel.managers = ids
    else:
        room.managers = ids
    user.session.send(rw.event(rw.EV_MANAGERS_SAVED))
    world.broadcast(room, rw.event(rw.EV_MANAGERS, rw.manager_list_record(room.room_id, 1, channel_id, "",
                                                                          room.managers)))


@in_room
def request_manager_list(world, room, user, packet):
    channel_id = rw.u32(packet, 17)
    channel = room.channels.get(channel_id)
    ids = channel.managers if channel else room.managers
    body = rw.manager_list_record(room.room_id, 3, channel_id, channel.name if channel else "", ids)
    user.session.send(rw.event(rw.EV_CHANNELS, body, ord("8")))


@in_room
def upload_notice(world, room, user, packet):
    slot, length = rw.u16(packet, 16), rw.u16(packet, 18)
    if not world.rights.may(room, user, rr.ROOM_INFO) or slot > 2:
        return
    room.notices[slot] = rw.read_text(packet[20:20 + length])
    world.broadcast(room, rw.notices_event(room.room_id, [(slot, room.notices[slot])]))


@in_room
def upload_room_state(world, room, user, packet):
    if not world.rights.may(room, user, rr.ROOM_INFO):
        return
    room.switches = rw.u32(packet, 16)
    world.broadcast(room, rw.pack("<II", rw.EV_SWITCHES, room.room_id, room.switches))


def forward_connect(world, room, user, packet, to_holder):
    """Watch requests go to the holder, answers to the one who asked."""
    _room, requester, holder, op = struct.unpack_from("<IIIB", packet, 12)
    whom = room.users.get(holder if to_holder else requester)
    if whom is not None and whom.session is not None:
        whom.session.send(rw.event(packet[5], struct.pack("<IIIB", room.room_id, requester, holder, op)))


@in_room
def connect_private(world, room, user, packet):
    forward_connect(world, room, user, packet, to_holder=True)


@in_room
def answer_connect(world, room, user, packet):
    forward_connect(world, room, user, packet, to_holder=False)


@in_room
def set_mic(world, room, user, packet):
    mic = rw.decode_mic(packet)
    target = room.users.get(mic["target_id"])
    if target is None:
        return
    state = mic["state"] if mic["state"] in (0, 1, 2, 4, 8, 16) else None
    mine = target is user
    if state is None or (not mine and not room.is_manager(user.user_id)):
        return
    if not mine and (state in (MIC_QUEUED, MIC_CHARGE) or target.flags & MIC_CHARGE):
        return  # queueing and the charge mic are one's own business
    if state != MIC_OFF and target.flags & MIC_BITS & ~MIC_QUEUED:
        return  # already on a mic
    if state == MIC_PUBLIC and room.switches & SWITCH_NO_PUBLIC_MIC and not room.is_manager(user.user_id):
        return
    world.set_mic(room, user, target, state, mic["slot"], mic["param1"], mic["param2"])


@in_room
def media_state(world, room, user, packet):
    audio, video = packet[20], packet[21]
    user.flags = (user.flags & ~0x700) | (0x200 if audio == 1 else 0) | (0x400 if video == 1 else 0) \
        | (0x100 if video == 2 else 0)
    world.broadcast(room, rw.pack("<IIBB2x", rw.EV_MEDIA_STATE, room.room_id, user.user_id, audio, video),
                    exclude=user.user_id)


@in_room
def list_operation(world, room, user, packet):
    op = rw.decode_list_operation(packet)
    op["room_id"], op["operator_id"] = room.room_id, user.user_id
    key = (op["action"], op["list"])
    if key[0] == 10:
        channel_operation(world, room, user, op)
        return
    target_id = op["target_id"]
    target = room.users.get(target_id)
    if target_id in (0, user.user_id) or not list_operation_allowed(world, room, user, key, target):
        return
    name = MEMBER_LISTS[key[1]]
    members = [i for i in getattr(room, name) if i != target_id]
    setattr(room, name, members + [target_id] if key[0] == 1 else members)
    if key[1] == 2 and target is not None:
        target.flags = target.flags | rr.TEMP_FLAG if key[0] == 1 else target.flags & ~rr.TEMP_FLAG
    world.broadcast(room, rw.list_changed(op))
    if key == (1, 3) and target is not None:
        world.kick(room, user, target)


LIST_RIGHTS = {1: rr.MANAGERS, 2: rr.TEMP_MANAGERS, 3: rr.BLACKLIST}


def list_operation_allowed(world, room, user, key, target):
    """The client's own checks, repeated: the right, and the target it may take."""
    if key not in {(1, 1), (2, 1), (1, 2), (2, 2), (1, 3), (2, 3)}:
        return False
    if key == (1, 3) and target is None:
        return world.rights.may_blacklist_absent(room, user)
    if not world.rights.may(room, user, LIST_RIGHTS[key[1]]):
        return False
    if key == (1, 1):
        return target is not None and target.level != 0 and rr.room_role(room, target) != rr.ROLE_MANAGER
    if key == (1, 2):
        return target is not None and rr.room_role(room, target) == 0
    return True


def channel_operation(world, room, user, op):
    if not world.rights.may(room, user, rr.MANAGERS):
        return
    kind = op["list"]
    if kind == 11 and len(room.channels) < MAX_CHANNELS:
        channel_id = max(room.channels, default=0) + 1
        room.channels[channel_id] = Channel(channel_id, op["channel_name"], op["channel_password"])
        world.broadcast(room, rw.channel_entry_event(ord("4"), channel_id, op["channel_name"],
                                                     op["channel_password"]))
    elif kind == 12 and op["target_id"] in room.channels and len(room.channels) > 1:
        del room.channels[op["target_id"]]
        world.broadcast(room, rw.channel_delete_event(op["target_id"]))
    elif kind == 13 and op["target_id"] in room.channels:
        channel = room.channels[op["target_id"]]
        channel.name, channel.password, channel.icon = op["channel_name"], op["channel_password"], op["icon"]
        world.broadcast(room, rw.channel_entry_event(ord("6"), channel.channel_id, channel.name,
                                                     channel.password))


def argument_of(packet):
    return rw.u32(packet, 20)


@in_room
def query_ip(world, room, user, packet):
    target = room.users.get(argument_of(packet))
    if target is not None:
        ip = target.ip_address
        user.session.send(rw.length_text(rw.EV_IP, target.user_id, "%d.%d.%d.%d" % (
            ip & 0xFF, ip >> 8 & 0xFF, ip >> 16 & 0xFF, ip >> 24)))


@in_room
def query_signature(world, room, user, packet):
    target = room.users.get(argument_of(packet))
    if target is not None:
        user.session.send(rw.length_text(rw.EV_SIGNATURE, target.user_id, target.account.signature))


@in_room
def query_location(world, room, user, packet):
    target = room.users.get(argument_of(packet))
    if target is not None:
        user.session.send(rw.length_text(rw.EV_LOCATION, target.user_id, "本地网络"))


@in_room
def stamp_seal(world, room, user, packet):
    target_id, seal_id = rw.u32(packet, 20), rw.u16(packet, 24)
    target = room.users.get(target_id)
    if target is None or (seal_id and not world.charge(user.account, world.gift_prices.price(seal_id))):
        return
    target.seal_id, target.seal_expiry = seal_id, int(world.clock()) + SEAL_SECONDS if seal_id else 0
    world.broadcast(room, rw.pack("<IIIH2x", rw.EV_SEAL, room.room_id, user.user_id, target_id, seal_id))


@in_room
def set_mute(world, room, user, packet):
    target_id, mute = rw.u32(packet, 20), rw.u16(packet, 24)
    target = room.users.get(target_id)
    if target is None or mute not in (0, 1) or not world.rights.may_over(room, user, rr.MUTE, target):
        return
    target.muted_until = world.clock() + MUTE_SECONDS if mute else 0
    world.broadcast(room, rw.pack("<IIII", rw.EV_MUTE, room.room_id, user.user_id, target_id, mute))


@in_room
def add_favourite(world, room, user, packet):
    room.favourites.add(user.user_id)
    user.session.send(rw.pack("<II", rw.EV_FAVOURITE, 0, 1))


@in_room
def remove_favourite(world, room, user, packet):
    room.favourites.discard(user.user_id)
    user.session.send(rw.pack("<II", rw.EV_FAVOURITE, 0, 0))


@in_room
def exchange_points(world, room, user, packet):
    account = user.account
    bank.logged("points exchange", user.user_id, bank.exchange_points(world.accounts, account, argument_of(packet)))
    user.session.send(rw.balance(user.user_id, account.coins, account.points))


@in_room
def change_password(world, room, user, packet):
    change = rw.decode_change_password(packet)
    account = user.account
    if change["kind"] == 2:
        # Bank passwords travel as their digests only.
        code = bank.logged("bank password change", user.user_id, bank.change_bank_password(
            account, change["old"].decode("latin-1"), change["new"].decode("latin-1")))
        user.session.send(rw.password_changed(2, "") if code == bank.OK else rw.event(rw.EV_PASSWORD_FAILED))
        return
    old, new = change["old"].decode(acc.WIRE_ENCODING, errors="replace"), change["new"]
    if change["kind"] == 1 and old == account.password and new:
        account.password = new.decode(acc.WIRE_ENCODING, errors="replace")
        user.session.send(rw.password_changed(1, account.password))
    else:
        user.session.send(rw.event(rw.EV_PASSWORD_FAILED))


@in_room
def bank_operation(world, room, user, packet):
    (amount,) = struct.unpack_from("<i", packet, 20)
    account = user.account
    digest = rw.wire.field_text(packet[24:58]).decode("latin-1")
    bank.logged("bank operation", user.user_id, bank.bank_operation(account, digest, amount))
    user.session.send(rw.bank(user.user_id, account.bank_balance, account.coins))


@in_room
def open_treasure_box(world, room, user, packet):
    world.gifts.open_treasure_box(room, user, random.choice(room_gifts.TREASURE_PRIZES))


@in_room
def colour_bar(world, room, user, packet):
    pass  # the colour-bar chat line that follows is what the room sees


@in_room
def switch_channel(world, room, user, packet):
    channel_id = rw.u32(packet, 24)
    if channel_id not in room.channels or channel_id == user.channel_id:
        return
    if user.flags & MIC_BITS:
        world.set_mic(room, user, user, MIC_OFF, 0)
    user.channel_id = channel_id
    user.session.send(rw.channel_switched(user.user_id, channel_id, room.channel_managers(channel_id)))
    world.broadcast(room, rw.pack("<III", rw.EV_USER_CHANNEL, user.user_id, 0, channel_id), exclude=user.user_id)


def keep_alive(world, session, packet):
    pass  # every request refreshes the session's last-seen time


@in_room
def invite_to_channel(world, room, user, packet):
    _inviter, invitee_id, _room, channel_id = struct.unpack_from("<IIII", packet, 12)
    invitee = room.users.get(invitee_id)
    if invitee is not None and invitee.session is not None and channel_id == user.channel_id:
        invitee.session.send(rw.pack("<IIII", rw.EV_INVITE, user.user_id, invitee_id, room.room_id, channel_id))


@in_room
def invite_answer(world, room, user, packet):
    inviter_id, _invitee, _room, channel_id, refused = struct.unpack_from("<IIIIB", packet, 12)
    inviter = room.users.get(inviter_id)
    if inviter is not None and inviter.session is not None:
        inviter.session.send(rw.pack("<IIIIB3x", rw.EV_INVITE_ANSWER, inviter_id, user.user_id, room.room_id,
                                     channel_id, refused))


HANDLERS = {
    rw.JOIN_ROOM: join_room, rw.REMOVE_USER: remove_user, rw.CHAT_MESSAGE: chat_message,
    rw.SEND_GIFT: send_gift, rw.UPDATE_USER_INFO: update_user_info, rw.UPLOAD_ROOM_INFO: upload_room_info,
    rw.UPLOAD_MANAGER_LIST: upload_manager_list, rw.REQUEST_MANAGER_LIST: request_manager_list,
    rw.UPLOAD_NOTICE: upload_notice, rw.UPLOAD_ROOM_STATE: upload_room_state,
    rw.CONNECT_PRIVATE: connect_private, rw.ACCEPT_CONNECT: answer_connect, rw.REFUSE_CONNECT: answer_connect,
    rw.SET_MIC: set_mic, rw.MEDIA_STATE: media_state, rw.CHANGE_NICKNAME: change_nickname,
    rw.CHANGE_VEST_COLOR: change_vest_color, rw.LIST_OPERATION: list_operation, rw.QUERY_IP: query_ip,
    rw.STAMP_SEAL: stamp_seal, rw.SET_MUTE: set_mute, rw.ADD_FAVOURITE: add_favourite,
    rw.REMOVE_FAVOURITE: remove_favourite, rw.EXCHANGE_POINTS: exchange_points,
    rw.CHANGE_PASSWORD: change_password, rw.OPEN_TREASURE_BOX: open_treasure_box, rw.COLOUR_BAR: colour_bar,
    rw.BANK_OPERATION: bank_operation, rw.QUERY_SIGNATURE: query_signature, rw.QUERY_LOCATION: query_location,
    rw.SWITCH_CHANNEL: switch_channel, rw.KEEP_ALIVE: keep_alive, rw.GROUP_GIFT: group_gift,
    rw.INVITE_TO_CHANNEL: invite_to_channel, rw.INVITE_ANSWER: invite_answer,
}
