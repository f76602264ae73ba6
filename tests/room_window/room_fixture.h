#pragma once
// A room window on the deterministic loop over the assembled program
// directory's data tables and texts, with scripted dialogs, and a helper
// that fills it with a lively room.
#include <gtest/gtest.h>

#include <memory>

#include "chat/text_info_mgr.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/user/user_env.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "room/window/wnd_room.h"

namespace zv::testing {

inline std::filesystem::path ProgramDir() {
    const char* dir = std::getenv("ZV_PROGRAM_DIR");
    return dir ? dir : ".";
}

struct RoomFixture : ::testing::Test {
    TestLoop loop;
    ScriptedDialogs dialogs;
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr texts;
    UserEnv userEnv;
    std::unique_ptr<CWndRoom> room;

    RoomFixture() {
        SetProgramPaths(config, ProgramDir() / "zorvik");
        LoadClientData(data, config);
        texts.Load(config.DataDirectory());
        room = std::make_unique<CWndRoom>(RoomEnv{loop, dialogs, data.levels, data.privileges, data.families, texts,
                                                  userEnv, config.programDirectory});
        room->Create();
    }

    // An entry as a user record brings it.
    RoomUser* NewUser(std::uint32_t id, const char* nickUtf8, std::uint32_t level, std::uint32_t channel,
                      std::uint32_t flags = 0, std::uint32_t badges = 0, std::uint32_t gender = 1) {
        RoomUser* u = room->users().Acquire();
        u->userId = id;
        u->level = level;
        u->channelId = channel;
        u->userFlags = flags;
        u->badges = badges;
        u->gender = gender;
        u->nickname = ToCodePage(Utf8ToWide(nickUtf8));
        return u;
    }

    // Own user 10001 in channel 1 of room 8001 "星光大道" with three channels,
    // an owner, a deputy, managers, titles and `extra` plain members.
    void FillRoom(int extra = 30) {
        RoomUserList& users = room->users();
        users.SetOwnId(10001);
        RoomUser& own = users.Own();
        own.level = 64;
        own.channelId = 1;
        own.nickname = ToCodePage(u"星河漫步");
        own.nicknameWide = u"星河漫步";
        users.roles.ownerId = 20001;
        users.roles.deputyId1 = 20002;
        users.roles.managerIds = {20003, 20004};
        users.SetChannel(1, u"欢乐大厅", "", 1, 0);
        users.SetChannel(2, u"K歌包厢", "", 0, 1);
        users.SetChannel(3, u"悄悄话小屋", "123", 0, 4);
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
        for (const auto& p : people) room->OnUserListed(NewUser(p.id, p.nick, p.level, p.channel, p.flags, p.badges));
        const char* names[] = {"快乐小猪", "蓝色海洋", "追梦人", "听雨", "甜甜圈", "阿杰", "微笑天使", "路人甲",
                               "风吹麦浪", "木子李"};
        const std::uint32_t levels[] = {64, 64, 272, 0, 320, 64, 784, 576, 64, 1040};
        for (int i = 0; i < extra; ++i)
            room->OnUserListed(NewUser(30000 + i, names[i % 10], levels[i % 10], i % 4 == 3 ? 2 : 1, 0, 0, i % 2));
        room->OnUserListComplete();
    }
};

}  // namespace zv::testing
