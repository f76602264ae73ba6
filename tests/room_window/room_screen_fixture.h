#pragma once
// A room on screen: the room fixture with the program directory's skin, a
// frame of the room window's size and the chat settings its view takes.
#include <QWidget>

#include "config/skin/skin_resources.h"
#include "room/views/room_view.h"
#include "tests/room_window/room_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {

struct RoomScreenFixture : RoomFixture {
    SkinResources skin;
    QWidget frame;
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    TempCache cache;
    RoomChatSettings chat{parts.userEnv, clocks, phrases, &cache, {}};
    RoomScreenFixture() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        frame.resize(1024, 736);
    }
};

}  // namespace zv::testing
