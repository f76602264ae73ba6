#pragma once
// A room window with its real view over the assembled program directory, for
// the gift screenshots: spinning Qt while the room's loop moves on, waiting for
// a web view to show a text, and gift events as the server sends them.
#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineScript>
#include <functional>

#include "config/skin/skin_resources.h"
#include "lobby/views/html_view.h"
#include "room/views/room_view.h"
#include "tests/room_window/room_screen_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {

inline bool Spin(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The hosts write on the room's loop: its clock moves along while the engine works.
inline bool Shows(TestLoop& loop, HtmlView& view, const QString& needle) {
    return Spin([&] {
        loop.Advance(60);
        QString text;
        bool done = false;
        view.page()->runJavaScript(QStringLiteral("document.body.textContent"), QWebEngineScript::ApplicationWorld,
                                   [&](const QVariant& v) {
                                       text = v.toString();
                                       done = true;
                                   });
        Spin([&] { return done; }, 2000);
        return text.contains(needle);
    });
}

inline void Save(QWidget& widget, const QString& name) {
    QElapsedTimer settle;  // web views repaint on their own time
    settle.start();
    Spin([&] { return settle.elapsed() > 600; });
    SaveScreenshot(widget, name);
}

struct GiftScreens : RoomScreenFixture {
    GiftRecord Gift(std::uint32_t from, const char* fromName, std::uint32_t to, const char* toName, std::uint32_t gift,
                    std::uint32_t count, std::int16_t mode = 2) {
        GiftRecord g{};
        g.roomId = 8001;
        g.senderId = from;
        g.targetId = to;
        g.giftId = gift;
        g.count = count;
        g.sendKind = 2;
        g.flag29 = mode == 1;
        g.serverFields[8] = std::uint8_t(mode);
        const std::uint32_t time = 1765600000;
        std::memcpy(g.serverFields, &time, 4);
        SetField(g.senderName, 32, ToCodePage(Utf8ToWide(fromName)));
        SetField(g.targetName, 32, ToCodePage(Utf8ToWide(toName)));
        SetField(g.message, 40, ToCodePage(u"祝你天天开心"));
        return g;
    }
    void Send(const GiftRecord& g) {
        std::vector<std::uint8_t> copy(sizeof g);
        std::memcpy(copy.data(), &g, sizeof g);
        Deliver(RW_GIFT, copy);
    }
    // The room, full and shown, its effects started nowhere.
    void ShowRoom() {
        frame.show();
        FillRoom();
        room->gifts().Stop();
        room->gifts().effects().SetStarter([](const EffectCommand&) {});
        room->SetEntry(1, 1);
        room->Show(true);
    }
};

}  // namespace zv::testing
