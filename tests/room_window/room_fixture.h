/*
 * Builds the room tests' common starting point: a RoomParts room window on a TestLoop, plus
 * helpers that feed it the raw messages the room connection would deliver. Each helper fills a
 * struct in the program's code page and hands its address to OnRoomMessage, so a buffer only has
 * to live for that one call. FillRoom chains the helpers in the order a real entry takes: reset,
 * own user, join reply, role ids, channel rows, then a single user list.
 */
#pragma once
// A room window on the deterministic loop over the assembled program
// directory's data tables and texts, with scripted dialogs, and a helper
// that fills it with a lively room.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/code_page.h"
#include "platform/test_loop.h"
#include "room/room_events.h"
#include "room/room_messages.h"
#include "room/window/wnd_room.h"
#include "tests/room_window/room_parts.h"

namespace zv::testing {

// loop is declared before parts, so it already exists when RoomParts is built on it. dialogs and
// room are references into parts, not objects of their own.
struct RoomFixture : ::testing::Test {
    TestLoop loop;
    RoomParts parts{loop};
    ScriptedDialogs& dialogs = parts.dialogs;
    std::unique_ptr<CWndRoom>& room = parts.room;

    // The record starts zero-initialised, so any field not set here is 0. The nickname goes from
    // UTF-8 to wide to the code page before SetField writes it into the fixed array.
    static RoomUserRecord Record(std::uint32_t id, const char* nickUtf8, std::uint32_t level, std::uint32_t channel,
                                 std::uint32_t flags = 0, std::uint32_t badges = 0, std::int8_t gender = 1) {
        RoomUserRecord r{};
        r.userId = id;
        r.level = level;
        r.channelId = channel;
        r.userFlags = flags;
        r.badges = badges;
        r.gender = gender;
        SetField(r.nickname, sizeof r.nickname, ToCodePage(Utf8ToWide(nickUtf8)));
        return r;
    }

    // The join reply of room `roomId` for own id `ownId`, the own user named as the login named him.
    void Join(std::uint32_t roomId, const char* roomNameUtf8, std::uint32_t ownId, std::uint8_t ownChannel,
              std::vector<std::uint32_t> managers = {}) {
        JoinReplyHead head{};
        head.ownId = ownId;
        head.roomId = roomId;
        head.ownChannel = ownChannel;
        head.coins = 12000;
        head.managerCount = std::uint16_t(managers.size());
        SetField(head.roomName, sizeof head.roomName, ToCodePage(Utf8ToWide(roomNameUtf8)));
        // The payload is the head followed by managerCount 4-byte ids in host byte order. With two
        // managers it is sizeof head + 8 bytes.
        std::vector<std::uint8_t> payload(sizeof head + 4 * managers.size());
        std::memcpy(payload.data(), &head, sizeof head);
        // This copy is skipped for an empty list, where managers.data() may be null.
        if (!managers.empty()) std::memcpy(payload.data() + sizeof head, managers.data(), 4 * managers.size());
        // wParam carries the payload's byte count.
        room->OnRoomMessage(RW_JOINED, payload.size(), reinterpret_cast<LParam>(payload.data()));
    }

    // The copy a chat event leaves: the record, the text and a terminator.
    static std::vector<std::uint8_t> ChatCopy(std::uint32_t from, const char* fromName, std::uint32_t to,
                                              std::uint8_t kind, bool isPrivate, const std::u16string& text) {
        ChatRecord head{};
        head.roomId = 8001;
        head.senderId = from;
        head.targetId = to;
        head.kind = kind;
        head.isPrivate = isPrivate;
        SetField(head.senderName, sizeof head.senderName, ToCodePage(Utf8ToWide(fromName)));
        const std::string bytes = ToCodePage(text);
        // textLength counts code-page bytes, not UTF-16 units, so for Chinese text it differs from
        // text.size().
        head.textLength = std::uint16_t(bytes.size());
        // The extra byte is the terminator. It is already zero because the vector
        // value-initialises its bytes.
        std::vector<std::uint8_t> copy(sizeof head + bytes.size() + 1);
        std::memcpy(copy.data(), &head, sizeof head);
        std::memcpy(copy.data() + sizeof head, bytes.data(), bytes.size());
        return copy;
    }

    void AddChannel(std::uint32_t id, const char* nameUtf8, const char* password = "", std::uint8_t pinned = 0,
                    std::int16_t icon = 0) {
        ChannelEntry e{};
        e.channelId = id;
        SetField(e.channelName, sizeof e.channelName, ToCodePage(Utf8ToWide(nameUtf8)));
        SetField(e.channelPassword, sizeof e.channelPassword, password);
        e.pinned = pinned;
        e.iconKind = icon;
        // e lives on this stack frame, so the room may read it only during this call.
        room->OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&e));
    }

    void Deliver(unsigned number, std::vector<std::uint8_t> copy) {
        // copy is taken by value, so its buffer stays valid until OnRoomMessage returns.
        room->OnRoomMessage(number, 0, reinterpret_cast<LParam>(copy.data()));
    }

    // Records as one user list event brings them (a userId 0 record completes it).
    void ListUsers(std::vector<RoomUserRecord> records) {
        // The count travels in wParam by address. Its second field includes the terminating zero
        // record that ListUsers' callers append.
        const UserListCount count{0, std::uint32_t(records.size())};
        room->OnRoomMessage(RW_USER_LIST, reinterpret_cast<WParam>(&count), reinterpret_cast<LParam>(records.data()));
    }

    // Own user 10001 in channel 1 of room 8001 "星光大道" with three channels,
    // an owner, a deputy, managers, titles and `extra` plain members.
    void FillRoom(int extra = 30) {
        // The own user is named before Join because the join reply names him as the login did.
        room->Reset();
        room->users().Own().nickname = ToCodePage(u"星河漫步");
        room->users().Own().nicknameWide = u"星河漫步";
        room->users().Own().level = 64;  // as the login gave it
        Join(8001, "星光大道", 10001, 1, {20003, 20004});
        // The role ids are written straight into roles after the join reply. Rows listed
        // afterwards then see 20001 as owner and 20002 as deputy.
        room->users().roles.ownerId = 20001;
        room->users().roles.deputyId1 = 20002;
        // Old channel rows are dropped before the three new ones are added. OnChannelRowsRebuilt
        // marks the end of the batch.
        room->OnRoomMessage(RW_DROP_CHANNEL_ROWS, 0, 0);
        AddChannel(1, "欢乐大厅", "", 1, 0);
        AddChannel(2, "K歌包厢", "", 0, 1);
        AddChannel(3, "悄悄话小屋", "123", 0, 4);
        room->OnChannelRowsRebuilt();
        const struct {
            std::uint32_t id;
            const char* nick;
            std::uint32_t level, channel, flags, badges;
        } people[] = {
            {20001, "夜色温柔", 1552, 1, 0x01, 0x3},   {20002, "清风徐来", 1088, 1, 0, 0x10},
            {20003, "小鱼儿", 272, 1, 0x02, 0},        {20004, "月光宝盒", 528, 2, 0, 0x1},
            {20005, "巡查小王", 32, 1, 0, 0},          {20006, "城主大人", 2368, 1, 0x2000, 0x60},
            {20007, "城主夫人", 1344, 1, 0x4000, 0x8}, {20008, "特邀歌手", 1808, 1, 0x01, 0x2},
            {20009, "神秘访客", 64, 1, 0x800, 0},     {20010, "游客20010", 0, 1, 0, 0},
        };
        std::vector<RoomUserRecord> records;
        records.push_back(Record(10001, "星河漫步", 64, 1));
        for (const auto& p : people) records.push_back(Record(p.id, p.nick, p.level, p.channel, p.flags, p.badges));
        const char* names[] = {"快乐小猪", "蓝色海洋", "追梦人", "听雨", "甜甜圈", "阿杰", "微笑天使", "路人甲",
                               "风吹麦浪", "木子李"};
        const std::uint32_t levels[] = {64, 64, 272, 0, 320, 64, 784, 576, 64, 1040};
        // Names and levels cycle every 10 entries, every fourth user goes to channel 2, and gender
        // alternates. For example, i=13 gives 听雨, level 0, channel 1, gender 1.
        for (int i = 0; i < extra; ++i)
            records.push_back(Record(30000 + i, names[i % 10], levels[i % 10], i % 4 == 3 ? 2 : 1, 0, 0, i % 2));
        // This all-zero record ends the list, as a real user list event does.
        records.push_back(RoomUserRecord{});
        ListUsers(std::move(records));
    }
};

}  // namespace zv::testing
