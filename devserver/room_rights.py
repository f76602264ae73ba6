"""Who may do what in a room: the deployment's privilege table (the plain
source of font.dat) read with the same rank rules the client uses, so the
server refuses exactly what the client should not have offered."""
import os

DEFAULT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "deploy", "program", "data",
                             "font.dat.plain")

STAFF_BIT = 0x20
TEMP_FLAG = 0x20
TITLE_FLAGS = 0x2000 | 0x4000
ROLE_HEAD, ROLE_OWNER, ROLE_DEPUTY, ROLE_MANAGER, ROLE_TEMP = 1056, 800, 544, 288, 32
# Managers of these levels rank with the fourth wealth tier.
MANAGER_TIER_LEVELS = {64, 320, 576, 832, 272, 528, 784, 1040, 1808, 1296}

# Action ids.
ROOM_INFO, MANAGERS, BLACKLIST, TEMP_MANAGERS, MUTE, KICK = 14, 22, 23, 24, 107, 108


class PrivilegeTable:
    def __init__(self, path=DEFAULT_TABLE):
        self.ranks = {}  # single-user actions: id -> set of ranks
        self.pairs = {}  # two-user actions: id -> {actor rank: set of target ranks}
        with open(path, encoding="utf-8") as f:
            self._parse([line.strip() for line in f])

    def _parse(self, lines):
        entry = None
        for line in lines:
            if not line or line.startswith("//"):
                continue
            if line == "[privilege]":
                entry = "head"
            elif entry == "head":
                kind, action, _name = line.split(";", 2)
                entry = (int(kind), int(action))
                if entry[0] == 1:
                    self.pairs[entry[1]] = {}
            elif entry and entry[0] == 0:
                self.ranks[entry[1]] = {int(r) for r in line.split(";")}
            elif entry and entry[0] == 1:
                actor, targets = line.split(":", 1)
                self.pairs[entry[1]][int(actor)] = {int(r) for r in targets.split(";")}

    def has(self, action, rank):
        ranks = self.ranks.get(action, set())
        return -1 in ranks or rank in ranks

    def has_over(self, action, actor, target):
        targets = self.pairs.get(action, {}).get(actor)
        return targets is not None and (-1 in targets or target in targets)


def room_role(room, user):
    uid = user.user_id
    if uid == room.head_id:
        return ROLE_HEAD
    if uid == room.owner:
        return ROLE_OWNER
    if uid in room.deputies:
        return ROLE_DEPUTY
    if uid in room.channel_managers(user.channel_id):
        return ROLE_MANAGER
    if uid in room.temp_managers or user.flags & TEMP_FLAG:
        return ROLE_TEMP
    return 0


def effective_rank(room, user):
    level = user.level
    if level & STAFF_BIT:
        return level
    if user.flags & TITLE_FLAGS:
        return -205
    role = room_role(room, user)
    if role in (ROLE_HEAD, ROLE_OWNER, ROLE_DEPUTY):
        return {ROLE_HEAD: -204, ROLE_OWNER: -203, ROLE_DEPUTY: -202}[role]
    if role in (ROLE_MANAGER, ROLE_TEMP) and level in MANAGER_TIER_LEVELS:
        return 1088
    return level


class RoomRights:
    def __init__(self, table):
        self.table = table

    def may(self, room, user, action):
        return self.table.has(action, effective_rank(room, user))

    def may_over(self, room, actor, action, target):
        return self.table.has_over(action, effective_rank(room, actor), effective_rank(room, target))

    def may_blacklist_absent(self, room, user):
        """An id not in the room: staff levels, the owner and the deputies."""
        return bool(user.level & STAFF_BIT) or user.user_id == room.owner or user.user_id in room.deputies
