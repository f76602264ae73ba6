"""The room server's side of the room protocol: requests decoded from the
client's packets, events encoded for it. Layouts are the server's own copy of
the protocol; offsets below are from the packet start unless said otherwise.
"""
import struct

import wire

WIRE_ENCODING = "gbk"

# Requests (client to server).
JOIN_ROOM = 4
REMOVE_USER = 12
CHAT_MESSAGE = 17
SEND_GIFT = 20
UPDATE_USER_INFO = 29
UPLOAD_ROOM_INFO = 32
UPLOAD_MANAGER_LIST = 37
REQUEST_MANAGER_LIST = 42
UPLOAD_NOTICE = 47
UPLOAD_ROOM_STATE = 54
CONNECT_PRIVATE = 56
ACCEPT_CONNECT = 57
REFUSE_CONNECT = 58
SET_MIC = 59
MEDIA_STATE = 63
CHANGE_NICKNAME = 67
CHANGE_VEST_COLOR = 71
LIST_OPERATION = 75
QUERY_IP = 79
STAMP_SEAL = 89
SET_MUTE = 91
ADD_FAVOURITE = 93
REMOVE_FAVOURITE = 94
EXCHANGE_POINTS = 109
CHANGE_PASSWORD = 111
OPEN_TREASURE_BOX = 119
COLOUR_BAR = 121
BANK_OPERATION = 124
QUERY_SIGNATURE = 127
QUERY_LOCATION = 129
SWITCH_CHANNEL = 131
CLIENT_CHECK = 190
KEEP_ALIVE = 194
GROUP_GIFT = 227
INVITE_TO_CHANNEL = 230
INVITE_ANSWER = 231

# Events (server to client).
EV_ERROR = 5
EV_JOINED = 6
EV_USER_LIST = 10
EV_USER_ENTERED = 11
EV_USER_REMOVED = 15
EV_GIFT_SLOTS = 16
EV_CHAT = 19
EV_GIFT_NO_MONEY = 22
EV_GIFT = 23
EV_BALANCE = 25
EV_USER_INFO = 30
EV_INFO_SAVED = 33
EV_INFO_CHANGED = 35
EV_MANAGERS_SAVED = 38
EV_MANAGERS = 40
EV_MEDIA_SERVERS = 45
EV_NOTICES = 50
EV_SWITCHES = 55
EV_MIC_CHANGED = 62
EV_MEDIA_STATE = 66
EV_NICKNAME = 70
EV_VEST_COLOR = 74
EV_LIST_CHANGED = 78
EV_IP = 80
EV_SEAL = 90
EV_MUTE = 92
EV_FAVOURITE = 95
EV_ITEM = 97
EV_MIC_QUEUE = 108
EV_PASSWORD_CHANGED = 112
EV_PASSWORD_FAILED = 113
EV_LUCKY_GIFT = 114
EV_TREASURE = 118
EV_TREASURE_ALL = 120
EV_BANK = 125
EV_SIGNATURE = 128
EV_LOCATION = 130
EV_CHANNEL_SWITCHED = 133
EV_USER_CHANNEL = 134
EV_MARQUEE = 189
EV_CHANNELS = 215
EV_INVITE = 230
EV_INVITE_ANSWER = 231
EV_ACCOUNT = 233

# Exact lengths of the fixed-size requests.
FIXED_LENGTHS = {
    JOIN_ROOM: 124, REMOVE_USER: 28, SEND_GIFT: 164, UPDATE_USER_INFO: 121, UPLOAD_ROOM_INFO: 177,
    REQUEST_MANAGER_LIST: 90, UPLOAD_ROOM_STATE: 20, CONNECT_PRIVATE: 25, ACCEPT_CONNECT: 25,
    REFUSE_CONNECT: 25, SET_MIC: 32, MEDIA_STATE: 24, CHANGE_NICKNAME: 52, CHANGE_VEST_COLOR: 24,
    LIST_OPERATION: 96, QUERY_IP: 24, STAMP_SEAL: 28, SET_MUTE: 28, ADD_FAVOURITE: 20,
    REMOVE_FAVOURITE: 20, EXCHANGE_POINTS: 24, CHANGE_PASSWORD: 89, OPEN_TREASURE_BOX: 52,
    COLOUR_BAR: 24, BANK_OPERATION: 58, QUERY_SIGNATURE: 24, QUERY_LOCATION: 24, SWITCH_CHANNEL: 28,
    CLIENT_CHECK: 16, KEEP_ALIVE: 20, INVITE_TO_CHANNEL: 28, INVITE_ANSWER: 32,
}

# RoomUserRecord: 88 bytes.
USER_RECORD = struct.Struct("<IIIIIhHIIIIIhHbbHI32s")
# ChatRecord head: 100 bytes, the text follows.
CHAT_HEAD = struct.Struct("<IIIII8xBBH32s32sI")
# GiftRecord: 152 bytes (time at record offset 32, mode or track slot, s16, at 40).
GIFT_RECORD = struct.Struct("<IIHHIIIIBBBBI4xh2x32s32sI40s")
# MicChange: 20 bytes.
MIC_CHANGE = struct.Struct("<IIIHHBB2x")
# ListOperationRecord: 84 bytes.
LIST_OPERATION_RECORD = struct.Struct("<IIIBBI32s32sBB")
# RoomInfoRecord: 165 bytes.
ROOM_INFO = struct.Struct("<IIIHHH2xIIII32s32s64sB")
# JoinReply head: 284 bytes from the payload start.
JOIN_HEAD = struct.Struct("<IIbBHIIIIIHHHHIIII32s64s128sB3x")
MAX_PACKET_RECORDS = (wire.MAX_PACKET - wire.HEADER_SIZE) // USER_RECORD.size

assert USER_RECORD.size == 88 and CHAT_HEAD.size == 100 and GIFT_RECORD.size == 152
assert MIC_CHANGE.size == 20 and LIST_OPERATION_RECORD.size == 84 and ROOM_INFO.size == 165
assert JOIN_HEAD.size == 284


class RequestError(Exception):
    """A request that breaks the protocol: the connection is dropped."""


def text(value, width):
    """A NUL-terminated field of `width` bytes in the wire code page."""
    raw = value.encode(WIRE_ENCODING, errors="replace") if isinstance(value, str) else bytes(value)
    return raw[: width - 1].ljust(width, b"\0")


def read_text(field):
    return wire.field_text(field).decode(WIRE_ENCODING, errors="replace")


def u32(packet, at):
    return struct.unpack_from("<I", packet, at)[0]


def u16(packet, at):
    return struct.unpack_from("<H", packet, at)[0]


def event(ptype, payload=b"", sub_type=0, item_count=0):
    return wire.HEADER.pack(wire.HEADER_SIZE + len(payload), 0x01, ptype, sub_type, item_count, 0) + payload


# ---- requests ---------------------------------------------------------------

def check_length(ptype, packet):
    """Raises RequestError when a request's length breaks its layout."""
    n = len(packet)
    fixed = FIXED_LENGTHS.get(ptype)
    if fixed is not None:
        ok = n == fixed
    elif ptype == CHAT_MESSAGE:
        ok = n >= 112 and n == 112 + u16(packet, 42)
    elif ptype == UPLOAD_MANAGER_LIST:
        ok = n >= 90 and n == 90 + 4 * u16(packet, 88)
    elif ptype == UPLOAD_NOTICE:
        ok = n >= 20 and n == 20 + u16(packet, 18)
    elif ptype == GROUP_GIFT:
        at = 37 + 4 * u32(packet, 33) if n >= 38 else n
        ok = at < n and n == at + 1 + packet[at]
    else:
        raise RequestError("unknown request type %d" % ptype)
    if not ok:
        raise RequestError("request %d has a wrong length %d" % (ptype, n))


def decode_join(packet):
    return {
        "user_id": u32(packet, 12), "room_id": u32(packet, 16), "entry_flags": u32(packet, 20),
        "login_password": wire.field_text(wire.unscramble(packet[56:88])),
        "room_password": wire.field_text(wire.unscramble(packet[88:120])),
        "entry_param": u32(packet, 120),
    }


def decode_chat(packet):
    (room_id, _r, platform, sender, target, kind, private, length,
     sender_name, target_name, level) = CHAT_HEAD.unpack_from(packet, 12)
    return {"room_id": room_id, "sender_id": sender, "target_id": target, "kind": kind,
            "private": private, "text": packet[112:112 + length], "sender_level": level}


def decode_gift(packet):
    (room_id, _r1, _r2, platform, sender, target, gift, count, kind, _f, anonymous, broadcast,
     _time, _slot, sender_name, target_name, channel, message) = GIFT_RECORD.unpack_from(packet, 12)
    return {"room_id": room_id, "sender_id": sender, "target_id": target, "gift_id": gift,
            "count": count, "send_kind": kind, "anonymous": anonymous, "broadcast": broadcast,
            "target_name": target_name, "message": wire.field_text(message), "platform": platform}


def decode_mic(packet):
    room_id, operator, target, p1, p2, state, slot = MIC_CHANGE.unpack_from(packet, 12)
    return {"room_id": room_id, "operator_id": operator, "target_id": target, "param1": p1,
            "param2": p2, "state": state, "slot": slot}


def decode_list_operation(packet):
    (room_id, operator, target, action, lst, channel, name, password, _z,
     icon) = LIST_OPERATION_RECORD.unpack_from(packet, 12)
    return {"room_id": room_id, "operator_id": operator, "target_id": target, "action": action,
            "list": lst, "channel_id": channel, "channel_name": read_text(name),
            "channel_password": read_text(password), "icon": icon}


def decode_room_info(packet):
    (room_id, head_id, _v8, word10, _v14, changed, owner, deputy1, deputy2, switches, name,
     password, topic, _tail) = ROOM_INFO.unpack_from(packet, 12)
    info = {"room_id": room_id, "owner": owner, "deputies": [deputy1, deputy2],
            "switches": switches, "name": read_text(name), "topic": read_text(topic),
            "password": None}
    if changed & 1:
        info["password"] = read_text(wire.unscramble(password))
    return info


def decode_group_gift(packet):
    count = u32(packet, 33)
    ids = list(struct.unpack_from("<%dI" % count, packet, 37))
    at = 37 + 4 * count
    length = packet[at]
    return {"room_id": u32(packet, 12), "channel_id": u32(packet, 16), "gift_id": u32(packet, 20),
            "count": u32(packet, 24), "recipient_class": packet[28], "sender_id": u32(packet, 29),
            "receivers": ids, "message": wire.field_text(packet[at + 1:at + 1 + length])}


def decode_change_password(packet):
    kind = packet[20]
    old, new = packet[21:53], packet[55:87]
    if kind == 1:
        old, new = wire.unscramble(old), wire.unscramble(new)
    return {"room_id": u32(packet, 12), "own_id": u32(packet, 16), "kind": kind,
            "old": wire.field_text(old), "new": wire.field_text(new)}


# ---- events -----------------------------------------------------------------

def user_record(user, list_value=0):
    return USER_RECORD.pack(
        user.user_id, 0, user.level, user.family_id, user.vest_color, list_value, user.seal_id,
        user.seal_expiry, user.ip_address, user.flags, 0, user.badges, user.charge_param1,
        user.charge_param2, user.mic_slot, max(user.gender, 0), user.flower_count, user.channel_id,
        text(user.nickname, 32))


END_OF_LIST = USER_RECORD.pack(*([0] * 18), b"\0" * 32)


def user_list_events(records):
    """The user list in as many events as it needs, the end marker last."""
    records = list(records) + [END_OF_LIST]
    out = []
    for i in range(0, len(records), MAX_PACKET_RECORDS):
        chunk = records[i:i + MAX_PACKET_RECORDS]
        out.append(event(EV_USER_LIST, b"".join(chunk), 0, len(chunk)))
    return out


def error_event(code):
    return event(EV_ERROR, struct.pack("<I", code))


def join_reply(room, user, channel_managers, special):
    head = JOIN_HEAD.pack(
        user.user_id, room.room_id, 0, user.treasure_boxes, 0, room.head_id, room.switches,
        room.owner, room.deputies[0], room.deputies[1], room.item_id, 0, len(channel_managers),
        user.flower_count, user.account.bank_balance, user.account.coins, user.account.points, 0,
        text(room.name, 32), text(room.topic, 64), text(room.media_servers, 128), user.channel_id & 0xFF)
    ids = struct.pack("<%dI" % len(channel_managers), *channel_managers)
    tail = bytes([len(special)]) + struct.pack("<%dI" % len(special), *special)
    return event(EV_JOINED, head + ids + tail)


def chat_event(room_id, sender, target_id, target_name, kind, private, body, platform=0):
    head = CHAT_HEAD.pack(room_id, 0, platform, sender.user_id, target_id, kind, private, len(body),
                          text(sender.nickname, 32), text(target_name, 32), sender.level)
    return event(EV_CHAT, head + body)


def gift_record(room_id, sender, target_id, target_name, gift_id, count, kind, anonymous, broadcast,
                slot, channel, message, platform=0, on_track=0, time=0):
    return GIFT_RECORD.pack(room_id, 0, 0, platform, sender.user_id, target_id, gift_id, count, kind,
                            on_track, anonymous, broadcast, time, slot, text(sender.nickname, 32),
                            text(target_name, 32), channel, text(message, 40))


def user_removed(room_id, operator, target, reason=0):
    return event(EV_USER_REMOVED, struct.pack("<IIII", room_id, operator, target, reason))


def balance(user_id, coins, points):
    return event(EV_BALANCE, struct.pack("<IIIII", 0, user_id, coins, points, 0))


def bank(user_id, bank_balance, coins):
    return event(EV_BANK, struct.pack("<IIII", user_id, 0, bank_balance, coins))


def user_info_reply(account):
    return event(EV_USER_INFO, struct.pack("<IIB32s64s", account.user_id, account.vest_color,
                                           account.gender & 0xFF, text(account.nickname, 32),
                                           text(account.signature, 64)))


def room_info_event(room, special):
    record = ROOM_INFO.pack(room.room_id, room.head_id, 0, 0, 0, 0, room.owner, room.deputies[0],
                            room.deputies[1], room.switches, text(room.name, 32),
                            wire.scramble(text(room.password, 32)), text(room.topic, 64), 0)
    return event(EV_INFO_CHANGED, record[:-1] + bytes([len(special)]) +
                 struct.pack("<%dI" % len(special), *special))


def manager_list_record(room_id, list_kind, channel_id, channel_name, ids):
    head = struct.pack("<IBI32s35xH", room_id, list_kind, channel_id, text(channel_name, 32), len(ids))
    return head + struct.pack("<%dI" % len(ids), *ids)


def notices_event(room_id, notices):
    """notices: (slot, text) pairs, at most three."""
    body = b""
    for slot, value in notices:
        raw = value.encode(WIRE_ENCODING, errors="replace")[:511] + b"\0"
        body += struct.pack("<IHH", room_id, slot, len(raw)) + raw
    return event(EV_NOTICES, body, 0, len(notices))


def mic_changed(room_id, operator, target, state, slot, param1=0, param2=0):
    return event(EV_MIC_CHANGED, MIC_CHANGE.pack(room_id, operator, target, param1, param2, state, slot))


def mic_queue(ids):
    return event(EV_MIC_QUEUE, struct.pack("<h%dI" % len(ids), len(ids), *ids))


def length_text(ptype, user_id, value):
    raw = value.encode(WIRE_ENCODING, errors="replace")[:255] + b"\0"
    return event(ptype, struct.pack("<IIh2x", 0, user_id, len(raw)) + raw)


def list_changed(op):
    record = LIST_OPERATION_RECORD.pack(op["room_id"], op["operator_id"], op["target_id"], op["action"],
                                        op["list"], op.get("channel_id", 0),
                                        text(op.get("channel_name", ""), 32),
                                        text(op.get("channel_password", ""), 32), 0, op.get("icon", 0))
    return event(EV_LIST_CHANGED, record)


def channel_entry_event(op, channel_id, name="", password=""):
    return event(EV_CHANNELS, struct.pack("<I32s32s", channel_id, text(name, 32), text(password, 32)),
                 op)


def channel_delete_event(channel_id):
    return event(EV_CHANNELS, struct.pack("<I", channel_id), ord("5"))


def channel_full_list(channels):
    """channels: up to twenty (id, name, password, pinned, icon)."""
    channels = list(channels)[:20]
    ids = [c[0] for c in channels] + [0] * (20 - len(channels))
    names = b"".join(text(c[1], 32) for c in channels).ljust(640, b"\0")
    passwords = b"".join(text(c[2], 32) for c in channels).ljust(640, b"\0")
    pinned = bytes(c[3] & 0xFF for c in channels).ljust(20, b"\0")
    icons = bytes(c[4] & 0xFF for c in channels).ljust(20, b"\0")
    return event(EV_CHANNELS, struct.pack("<20I", *ids) + names + passwords + pinned + icons, ord("7"))


def channel_switched(own_id, channel_id, managers):
    body = struct.pack("<I13xIH", own_id, channel_id, len(managers)) + \
        struct.pack("<%dI" % len(managers), *managers)
    return event(EV_CHANNEL_SWITCHED, body)


def account_update(account):
    return event(EV_ACCOUNT, struct.pack("<IIIIHx32s64s", account.user_id, account.level,
                                         account.family_id, account.vest_color,
                                         account.profile_code & 0xFFFF, text(account.nickname, 32),
                                         text(account.signature, 64)))


def marquee(kind, value):
    raw = value.encode(WIRE_ENCODING, errors="replace")[:1000] + b"\0"
    return event(EV_MARQUEE, struct.pack("<HH", kind, len(raw)) + raw)


def password_changed(kind, new_password):
    field = text(new_password, 32)
    if kind == 1:
        field = wire.scramble(field)
    return event(EV_PASSWORD_CHANGED, struct.pack("<IB", 0, kind) + field + b"\0\0")


def pack(fmt, ptype, *values):
    """A small fixed event: its payload packed by `fmt`."""
    return event(ptype, struct.pack(fmt, *values))
