"""Room management on the reference room server: each request checked against
the privilege table as the client checks it (what a client should not have
offered is refused), and the events and keep-outs that follow."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from test_room_server import RoomServerTest, chat, request  # noqa: E402


def list_op(room, operator, target, action, kind, name="", password="", icon=0):
    return request(75, struct.pack("<IIIBBI32s32sBB", room, operator, target, action, kind, 0,
                                   name.encode("gbk"), password.encode("gbk"), 0, icon))


def kick(room, operator, target):
    return request(12, struct.pack("<IIIH2x", room, operator, target, 0))


def mute(room, operator, target, on=1):
    return request(91, struct.pack("<IIIH2x", room, operator, target, on))


class Management(RoomServerTest):
    # 10001 owns room 1001 (level 1040), 10002 is a manager of level 288, 10003 a member.

    async def quiet(self, client, ptype):
        """True when no event of `ptype` reaches `client` for a moment."""
        try:
            await client.until(lambda t, p: t == ptype, timeout=0.4)
            return False
        except Exception:
            return True

    async def test_member_may_not_kick_mute_or_list(self):
        owner = await self.joined(10001, "pw1")
        member = await self.joined(10003, "pw3")
        for packet in (kick(1001, 10003, 10001), mute(1001, 10003, 10001), list_op(1001, 10003, 10001, 1, 3),
                       list_op(1001, 10003, 10001, 1, 2), list_op(1001, 10003, 0, 10, 11, "偷建")):
            member.send(packet)
        self.assertTrue(await self.quiet(owner, 78))
        room = self.service.world.rooms[1001]
        self.assertIn(10001, room.users)
        self.assertEqual(room.blacklist, [10004])
        self.assertNotIn(3, room.channels)

    async def test_mute_refuses_chat_for_five_minutes(self):
        owner = await self.joined(10001, "pw1")
        member = await self.joined(10003, "pw3")
        owner.send(mute(1001, 10001, 10003))
        _, event = await member.until(lambda t, p: t == 92)
        self.assertEqual(struct.unpack_from("<III", event, 16), (10001, 10003, 1))
        member.send(chat(1001, 10003, "我还能说话吗"))
        self.assertTrue(await self.quiet(owner, 19))
        world = self.service.world
        start = world.clock
        world.clock = lambda: start() + 301
        member.send(chat(1001, 10003, "可以了"))
        await owner.until(lambda t, p: t == 19)

    async def test_blacklisted_user_is_removed_and_kept_out(self):
        owner = await self.joined(10001, "pw1")
        member = await self.joined(10003, "pw3")
        owner.send(list_op(1001, 10001, 10003, 1, 3))
        _, changed = await member.until(lambda t, p: t == 78)
        self.assertEqual(struct.unpack_from("<IIIBB", changed, 12), (1001, 10001, 10003, 1, 3))
        await member.until(lambda t, p: t == 15)
        again = await self.client()
        ptype, packet = await again.enter(10003, 1001, "pw3")
        self.assertEqual((ptype, struct.unpack_from("<I", packet, 12)[0]), (5, 410))
        # An id not in the room may be listed by the owner.
        owner.send(list_op(1001, 10001, 55555, 1, 3))
        await owner.until(lambda t, p: t == 78)
        self.assertIn(55555, self.service.world.rooms[1001].blacklist)

    async def test_appointed_manager_gains_exactly_the_new_rights(self):
        owner = await self.joined(10001, "pw1")
        member = await self.joined(10003, "pw3")
        staff = await self.joined(10002, "pw2")
        room = self.service.world.rooms[1001]
        member.send(list_op(1001, 10003, 10002, 1, 3))
        self.assertTrue(await self.quiet(owner, 78))
        # A temporary manager first; one with a room role cannot become one.
        owner.send(list_op(1001, 10001, 10003, 1, 2))
        await member.until(lambda t, p: t == 78)
        self.assertIn(10003, room.temp_managers)
        owner.send(list_op(1001, 10001, 10003, 1, 2))
        self.assertTrue(await self.quiet(member, 78))
        owner.send(list_op(1001, 10001, 10003, 2, 2))
        await member.until(lambda t, p: t == 78)
        owner.send(list_op(1001, 10001, 10003, 1, 1))
        await member.until(lambda t, p: t == 78)
        self.assertIn(10003, room.managers)
        # A manager of a member's level ranks 1088: no channels, notices or
        # mutes over the owner, but the blacklist.
        member.send(list_op(1001, 10003, 0, 10, 11, "偷建"))
        member.send(mute(1001, 10003, 10001))
        self.assertTrue(await self.quiet(owner, 92))
        self.assertEqual(len(room.channels), 2)
        member.send(list_op(1001, 10003, 10002, 1, 3))
        await owner.until(lambda t, p: t == 78)
        await staff.until(lambda t, p: t == 15)

    async def test_channels_added_renamed_and_deleted(self):
        owner = await self.joined(10001, "pw1")
        owner.send(list_op(1001, 10001, 0, 10, 11, "新频道"))
        _, added = await owner.until(lambda t, p: t == 215 and p[6] == ord("4"))
        room = self.service.world.rooms[1001]
        new_id = max(room.channels)
        owner.send(list_op(1001, 10001, new_id, 10, 13, "改名了", "9999", 3))
        await owner.until(lambda t, p: t == 215 and p[6] == ord("6"))
        self.assertEqual((room.channels[new_id].name, room.channels[new_id].password, room.channels[new_id].icon),
                         ("改名了", "9999", 3))
        owner.send(list_op(1001, 10001, new_id, 10, 12))
        await owner.until(lambda t, p: t == 215 and p[6] == ord("5"))
        self.assertNotIn(new_id, room.channels)

    async def test_information_notices_and_managers_need_the_owners_rights(self):
        owner = await self.joined(10001, "pw1")
        await owner.until(lambda t, p: t == 50)  # the notices every entry brings
        manager = await self.joined(10002, "pw2")
        await manager.until(lambda t, p: t == 50)
        notice = "新公告".encode("gbk") + b"\0"
        manager.send(request(47, struct.pack("<IHH", 1001, 1, len(notice)) + notice))
        manager.send(request(54, struct.pack("<II", 1001, 0x11)))
        self.assertTrue(await self.quiet(owner, 50))
        owner.send(request(47, struct.pack("<IHH", 1001, 1, len(notice)) + notice))
        _, notices = await manager.until(lambda t, p: t == 50)
        self.assertIn("新公告".encode("gbk"), notices)
        owner.send(request(37, struct.pack("<IBI32s", 1001, 3, 1, b"").ljust(76, b"\0")
                           + struct.pack("<H", 2) + struct.pack("<II", 10002, 10003)))
        await owner.until(lambda t, p: t == 38)


if __name__ == "__main__":
    unittest.main()
