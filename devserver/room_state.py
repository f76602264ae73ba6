"""Rooms and the users in them, as the reference room server keeps them.

Rooms come from <config>/rooms.json (see README.md for every key); users are
accounts of the shared store while they sit in a room.
"""
from dataclasses import dataclass, field
import json
import time

MIC_BITS = 0x1F
MIC_OFF, MIC_PUBLIC, MIC_PRIVATE, MIC_SECRET, MIC_QUEUED, MIC_CHARGE = 0, 1, 2, 4, 8, 16
LARGE_PICTURE_LAYOUT = 3  # the layout with a third public mic
KICK_SECONDS = 300
MUTE_SECONDS = 300
SEAL_SECONDS = 600
SPECIAL_LEVEL = 1808

# Room switches.
SWITCH_NO_WHISPER = 0x0001
SWITCH_NO_DICE = 0x0010
SWITCH_NO_PUBLIC_MIC = 0x0100
SWITCH_AUTO_QUEUE = 0x1000

DEFAULT_MEDIA = "127.0.0.1:7200;127.0.0.1:7201;127.0.0.1:7200;127.0.0.1:7201"


@dataclass
class Channel:
    channel_id: int
    name: str
    password: str = ""
    pinned: int = 0
    icon: int = 0
    managers: list = field(default_factory=list)

    def entry(self):
        return (self.channel_id, self.name, self.password, self.pinned, self.icon)


@dataclass
class RoomUser:
    """A user present in a room: his account plus what the room keeps."""
    account: object
    session: object = None  # None for a simulated user
    channel_id: int = 1
    flags: int = 0
    mic_slot: int = 0
    charge_param1: int = 0
    charge_param2: int = 0
    seal_id: int = 0
    seal_expiry: int = 0
    flower_count: int = 0
    badges: int = 0
    ip_address: int = 0x0100007F  # 127.0.0.1 in network order
    treasure_boxes: int = 0
    spent: int = 0  # coins spent on gifts this visit (treasure boxes)
    muted_until: float = 0.0
    level_override: int = 0

    @property
    def user_id(self):
        return self.account.user_id

    @property
    def level(self):
        return self.level_override or self.account.level

    @property
    def family_id(self):
        return self.account.family_id

    @property
    def vest_color(self):
        return self.account.vest_color

    @property
    def gender(self):
        return self.account.gender

    @property
    def nickname(self):
        return self.account.nickname

    @property
    def mic_state(self):
        return self.flags & MIC_BITS

    def muted(self, now=None):
        return (now or time.time()) < self.muted_until


@dataclass
class Room:
    room_id: int
    name: str
    category: str = ""
    capacity: int = 100
    password: str = ""
    owner: int = 0
    deputies: list = field(default_factory=lambda: [0, 0])
    head_id: int = 0
    managers: list = field(default_factory=list)
    temp_managers: list = field(default_factory=list)
    blacklist: list = field(default_factory=list)
    special: list = field(default_factory=list)
    notices: list = field(default_factory=lambda: ["", "", ""])
    switches: int = 0
    item_id: int = 0
    topic: str = ""
    media_servers: str = DEFAULT_MEDIA
    layout: int = 1
    simulated_users: int = 0
    channels: dict = field(default_factory=dict)
    users: dict = field(default_factory=dict)  # id -> RoomUser, in order of entry
    kicked: dict = field(default_factory=dict)  # id -> time the kick ends
    mic_queue: list = field(default_factory=list)
    favourites: set = field(default_factory=set)

    # ---- who may do what ----------------------------------------------------
    def is_manager(self, user_id):
        return (user_id == self.owner or user_id in self.deputies or user_id == self.head_id
                or user_id in self.managers or user_id in self.temp_managers)

    def is_owner(self, user_id):
        return user_id == self.owner or user_id in self.deputies or user_id == self.head_id

    # ---- presence -------------------------------------------------------------
    def real_users(self):
        return [u for u in self.users.values() if u.session is not None]

    def is_kicked(self, user_id, now=None):
        until = self.kicked.get(user_id)
        return until is not None and (now or time.time()) < until

    def first_channel(self):
        return min(self.channels) if self.channels else 1

    def channel_managers(self, channel_id):
        channel = self.channels.get(channel_id)
        ids = list(self.managers) + (channel.managers if channel else [])
        return list(dict.fromkeys(ids))[:200]

    def public_slots(self):
        """Public mic positions 1..n: two, three in the large-picture layout."""
        return 3 if self.layout == LARGE_PICTURE_LAYOUT else 2

    def free_public_slot(self):
        taken = {u.mic_slot for u in self.users.values() if u.flags & MIC_PUBLIC}
        for slot in range(1, self.public_slots() + 1):
            if slot not in taken:
                return slot
        return 0


def room_from_json(item):
    channels = {}
    for c in item.get("channels") or [{"id": 1, "name": "大厅"}]:
        channels[int(c["id"])] = Channel(int(c["id"]), c.get("name", ""), c.get("password", ""),
                                         int(c.get("pinned", 0)), int(c.get("icon", 0)),
                                         [int(m) for m in c.get("managers", [])])
    deputies = [int(d) for d in item.get("deputies", [])][:2]
    notices = list(item.get("notices", []))[:3]
    return Room(
        room_id=int(item["id"]), name=item.get("name", ""), category=item.get("category", ""),
        capacity=int(item.get("capacity", 100)), password=item.get("password", ""),
        owner=int(item.get("owner", 0)), deputies=deputies + [0] * (2 - len(deputies)),
        head_id=int(item.get("head", 0)), managers=[int(m) for m in item.get("managers", [])],
        temp_managers=[int(m) for m in item.get("temp_managers", [])],
        blacklist=[int(b) for b in item.get("blacklist", [])],
        special=[int(s) for s in item.get("special", [])],
        notices=notices + [""] * (3 - len(notices)), switches=int(item.get("switches", 0)),
        item_id=int(item.get("item", 0)), topic=item.get("topic", ""),
        media_servers=item.get("media_servers", DEFAULT_MEDIA), layout=int(item.get("layout", 1)),
        simulated_users=int(item.get("simulated_users", 0)), channels=channels)


@dataclass
class GiftPrices:
    default: int = 100
    prices: dict = field(default_factory=dict)
    cheque_unit: int = 10000  # gift 250: count is in units of ten thousand coins

    def price(self, gift_id):
        return self.prices.get(gift_id, self.default)


def load_rooms(path):
    """Rooms by number and the gift prices, from rooms.json."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except FileNotFoundError:
        return {}, GiftPrices()
    rooms = {}
    for item in data.get("rooms", []):
        room = room_from_json(item)
        rooms[room.room_id] = room
    gifts = data.get("gifts", {})
    prices = GiftPrices(int(gifts.get("default_price", 100)),
                        {int(k): int(v) for k, v in gifts.get("prices", {}).items()})
    return rooms, prices
