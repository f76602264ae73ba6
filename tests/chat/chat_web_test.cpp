// The chat views on the real web engine (offscreen), reading their documents
// back: where lines go, colour bars, the 200-fragment rule, filters, emotion
// pictures, seals on the virtual clock, and a table of hostile inputs that
// must stay inert text. Screenshots of a busy room under <build>/screenshots/.
// The engine starts slowly: all of it lives in this one program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "tests/support/screenshot.h"
#include "chat/chat_dispatch.h"
#include "chat/chat_renderer.h"
#include "chat/chat_sender.h"
#include "chat/seals.h"
#include "chat/web/chat_pane_view.h"
#include "chat/web/seal_view.h"
#include "chat/wnd_chat.h"
#include "chat_fixture.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "platform/qt_loop.h"

namespace zv {
namespace {

// Pumps Qt events in 20 ms slices until done() holds or ms passes, then returns done(). The web
// engine answers only through the event loop, so every wait here goes through it.
bool Spin(const std::function<bool()>& done, int ms = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Pumps events for a fixed time, for engine work that gives no completion signal.
void Settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Blocks until the page's callback has run, by spinning. If the default 15 s pass first, the
// returned QVariant is still null.
QVariant Eval(HtmlView& view, const QString& script) {
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    Spin([&] { return done; });
    return result;
}

// Whether the line that ends in `text` (the last such) holds `needle` in its markup.
bool LineHas(HtmlView& view, const QString& text, const QString& needle) {
    // Takes the last occurrence of text in the body markup and slices back to the preceding
    // '<br>'. This searches for needle only within that one line. Both strings are pasted into
    // single quotes unescaped, so neither may contain a quote.
    return Eval(view, QStringLiteral("(()=>{const h=document.body.innerHTML;const i=h.lastIndexOf(%1);"
                                     "return i>=0&&h.slice(h.lastIndexOf('<br>',i),i).includes(%2);})()")
                          .arg(QStringLiteral("'") + text + QStringLiteral("'"), QStringLiteral("'") + needle + QStringLiteral("'")))
        .toBool();
}

// What the reader sees, once the engine has taken every write.
QString Text(HtmlView& view) {
    // Appends reach the page asynchronously, so a 120 ms pause comes first to let pending writes
    // land before innerText is read.
    Settle(120);
    return Eval(view, QStringLiteral("document.body.innerText")).toString();
}

// Everything is held by pointer so the constructor can build it in dependency order after loading
// config, data, texts and emotions. The pane comes first, then the context that refers to it, then
// the renderer, sender and seals built on the context, and finally the views laid out in the
// frame.
struct ChatWeb : ::testing::Test {
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr texts;
    UserEnv env;
    test::FakeClock clock;
    test::FakeRoom room;
    EmotionTable emotions;
    QtLoop loop;
    QWidget frame;
    std::unique_ptr<CWndChat> pane;
    std::unique_ptr<ChatContext> context;
    std::unique_ptr<ChatPaneViews> views;
    std::unique_ptr<CChatRenderer> renderer;
    std::unique_ptr<CChatSender> sender;
    std::unique_ptr<CSealMgr> seals;

    ChatWeb() {
        SetProgramPaths(config, std::filesystem::path(std::getenv("ZV_PROGRAM_DIR")) / "zorvik");
        LoadClientData(data, config);
        texts.Load(config.DataDirectory());
        emotions.Load(config.programDirectory);
        const QString folder = QString::fromStdString(config.programDirectory.string());
        pane = std::make_unique<CWndChat>(loop, emotions, ChatPaneHost{});
        // The context is given the global platform registry, platform id 0, and the program folder
        // as UTF-16 for resolving picture paths.
        context = std::make_unique<ChatContext>(ChatContext{texts, data.levels, PlatformRegistry::Get(), 0, env,
                                                            folder.toStdU16String(), clock, *pane});
        renderer = std::make_unique<CChatRenderer>(*context, room);
        sender = std::make_unique<CChatSender>(*context, room, [this](const ChatMessage& m) { renderer->RenderChatLine(m); });
        seals = std::make_unique<CSealMgr>(*context, room);
        pane->SetSender(sender.get());
        views = std::make_unique<ChatPaneViews>(*pane, &frame);
        frame.resize(1000, 620);
        views->speakerView().setGeometry(0, 0, 1000, 110);
        views->publicView().setGeometry(0, 112, 560, 508);
        views->privateView().setGeometry(562, 112, 438, 508);
        frame.show();
        // Waits until all three web documents report ready, so every test starts on loaded pages.
        EXPECT_TRUE(Spin([&] {
            return pane->publicView().ready() && pane->privateView().ready() && pane->broadcastView().ready();
        }));
        // Own user 10001 at level 1040. The others cover a ranked user, an ordinary 272, a
        // lord-titled user and a level 0 guest, which the filter test relies on.
        room.SetOwn({.id = 10001, .level = 1040, .nickname = ToCodePage(u"星河漫步")});
        room.Add(20001, "夜色温柔", 1552).rank = 800;
        room.Add(20003, "小鱼儿", 272);
        room.Add(20006, "城主大人", 2368).userFlags = kChatFlagLordTitle;
        room.Add(20010, "路过的游客", 0);
    }

    // Builds a message as it would arrive from the room. Sender name and level, and target name,
    // are filled only for ids found in the room list; unknown ids leave them empty. Dispatch then
    // routes it through the renderer and the sender.
    void Receive(std::uint32_t from, std::uint32_t to, const std::u16string& text, bool isPrivate = false,
                 ChatKind kind = ChatKind::Normal) {
        ChatMessage m{.roomId = 8001, .senderId = from, .targetId = to, .kind = static_cast<std::uint8_t>(kind),
                      .isPrivate = isPrivate};
        if (const auto u = room.FindUser(from)) {
            m.senderName = u->nickname;
            m.senderLevel = u->level;
        }
        if (const auto u = room.FindUser(to)) m.targetName = u->nickname;
        m.text = ToCodePage(text);
        DispatchChat(*context, room, *renderer, *sender, m);
    }
};

// A whisper to the own user lands in the private view, while a whisper between two others lands in
// the public view. Colour bars with a positive and a negative count both produce visible text
// there.
TEST_F(ChatWeb, LinesReachTheirViews) {
    Receive(20003, 10001, u"在吗？想问你一首歌", true);
    Receive(20003, 20001, u"悄悄话不是给我的", true);
    Receive(20001, 0, u"//flower:12", false, ChatKind::ColourBar);
    Receive(20001, 0, u"//flower:-3", false, ChatKind::ColourBar);
    const QString own = Text(views->privateView());
    const QString others = Text(views->publicView());
    EXPECT_TRUE(own.contains(QStringLiteral("悄悄的说")) && own.contains(QStringLiteral("在吗？想问你一首歌"))) << own.toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral("你")));
    EXPECT_TRUE(others.contains(QStringLiteral("悄悄话不是给我的")));
    EXPECT_TRUE(others.contains(QStringLiteral("晚安好梦")) && others.contains(QStringLiteral("鲜花送给你"))) << others.toStdString();

    // The own line is rendered when sent. The relayed copy coming back from the room must not add
    // a second one.
    ASSERT_EQ(sender->SendChat(ChatKind::Normal, false, 0, ToCodePage(u"我的一句话")), kChatSent);
    Receive(10001, 0, u"我的一句话");  // the relay comes back
    EXPECT_EQ(Text(views->privateView()).count(QStringLiteral("我的一句话")), 1);
}

TEST_F(ChatWeb, TheLineAfterTwoHundredAndOneEmptiesTheView) {
    for (int i = 1; i <= 202; ++i) Receive(20003, 0, u"第" + Utf8ToWide(std::to_string(i)) + u"行");
    const QString text = Text(views->publicView());
    EXPECT_TRUE(text.contains(QStringLiteral("第202行")));
    EXPECT_FALSE(text.contains(QStringLiteral("第201行")));
    EXPECT_EQ(pane->publicView().Fragments(), 1);
}

TEST_F(ChatWeb, FiltersEmotionsAndSeals) {
    // shiledtmpuserchat hides the level 0 guest's line, and hideautoreply hides the AutoReply
    // whisper. The codes /:01 and /:21 become images wx.png and xin.png in that order, and each
    // image must have loaded with a nonzero width.
    env.shiledtmpuserchat = true;
    Receive(20010, 0, u"游客说的话");
    env.hideautoreply = true;
    Receive(20003, 10001, u"自动回复的话", true, ChatKind::AutoReply);
    Receive(20003, 0, u"看/:01再看/:21");
    const QString text = Text(views->publicView());
    EXPECT_FALSE(text.contains(QStringLiteral("游客说的话")));
    EXPECT_FALSE(Text(views->privateView()).contains(QStringLiteral("自动回复的话")));
    const QString pictures = Eval(views->publicView(),
                                  QStringLiteral("Array.from(document.images).map(i=>i.src.split('/').pop()).join(',')"))
                                 .toString();
    EXPECT_TRUE(pictures.contains(QStringLiteral("wx.png,xin.png"))) << pictures.toStdString();
    EXPECT_TRUE(Eval(views->publicView(), QStringLiteral("Array.from(document.images).every(i=>i.complete&&i.naturalWidth>0)"))
                    .toBool());

    // Seal 3 from 20001 on 20003 adds a notice, and 20003's next line carries Seal/3_2.png. After
    // kSealSeconds on the virtual clock and ExpireSeals, later lines no longer carry it.
    seals->OnSealEvent(20001, 20003, 3);
    Receive(20003, 0, u"盖了章的我");
    EXPECT_TRUE(Text(views->publicView()).contains(QStringLiteral("盖了一个章")));
    EXPECT_TRUE(LineHas(views->publicView(), QStringLiteral("盖了章的我"), QStringLiteral("Seal/3_2.png")));
    clock.now += CSealMgr::kSealSeconds;
    seals->ExpireSeals();
    Receive(20003, 0, u"章没了");
    Settle(120);
    EXPECT_FALSE(LineHas(views->publicView(), QStringLiteral("章没了"), QStringLiteral("Seal/3_2.png")));
}

TEST_F(ChatWeb, HostileInputStaysText) {
    // Any connection to this local listener is counted and closed, so a count of 0 shows nothing
    // tried to fetch from it.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (listener.hasPendingConnections()) {
            listener.nextPendingConnection()->close();
            ++connections;
        }
    });
    const QString port = QString::number(listener.serverPort());
    // Running script would set data-hit on the root element, which the first check looks for.
    const QString mark = QStringLiteral("document.documentElement.setAttribute('data-hit','1')");
    const QStringList hostile = {
        QStringLiteral("<script>%1</script>").arg(mark),
        QStringLiteral("<img src=x onerror=\"%1\">").arg(mark),
        QStringLiteral("<iframe src=\"http://127.0.0.1:%1/frame\"></iframe>").arg(port),
        QStringLiteral("<svg onload=\"%1\"></svg>").arg(mark),
        QStringLiteral("<a href=\"internal://http://127.0.0.1:%1/\">内部链接</a>").arg(port),
        QStringLiteral("<a href=\"logout://1\">退出链接</a>"),
        QStringLiteral("<FONT style=\"background:url(http://127.0.0.1:%1/bg)\">背景</FONT>").arg(port),
        QStringLiteral("<b onclick=\"%1\"").arg(mark),
    };
    // Every entry goes in three ways: as received chat, as markup in a sender's nickname, and
    // appended raw. The 1.5 s settle gives the engine time to run or fetch anything.
    for (const QString& h : hostile) Receive(20003, 0, h.toStdU16String());
    room.users[20003].nickname = ToCodePage(QStringLiteral("<img src=http://127.0.0.1:%1/n onerror=\"%2\">").arg(port, mark).toStdU16String());
    Receive(20003, 0, u"名字带标记");
    // A second wall: the same markup written into the document unsanitised stays dead too.
    for (const QString& h : hostile) pane->publicView().Append(h.toStdU16String());
    Settle(1500);

    HtmlView& view = views->publicView();
    EXPECT_TRUE(Eval(view, QStringLiteral("document.documentElement.getAttribute('data-hit')")).isNull()) << "a script ran";
    EXPECT_EQ(connections, 0) << "something was fetched";
    // Only the two raw copies may produce live links. The first seven entries must read back as
    // literal text; the eighth, an unclosed tag, is left out of that check.
    EXPECT_EQ(Eval(view, QStringLiteral("document.querySelectorAll('a[href^=\"internal\"],a[href^=\"logout\"]').length")).toInt(), 2)
        << "only the unsanitised copies carry links";
    const QString text = Text(view);
    for (const QString& h : hostile.mid(0, 7)) EXPECT_TRUE(text.contains(h)) << h.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=http://127.0.0.1:%1/n").arg(port)));
}

TEST_F(ChatWeb, BusyRoomScreenshot) {
    // Gives user 20003 a seal before the busy room is filled, and mixes public, addressed, colour
    // bar, dice, private and announcement lines.
    room.users[20003].sealId = 2;
    Receive(20001, 0, u"欢迎大家来到星光大道，今晚的主题是经典老歌/:02");
    Receive(20006, 20001, u"房主辛苦了/:21/:21");
    Receive(20003, 0, u"//flower:3", false, ChatKind::ColourBar);
    Receive(20003, 0, u"3,5", false, ChatKind::Dice);
    Receive(20001, 0, u"下一首点《月亮代表我的心》/:27");
    Receive(20003, 10001, u"你唱得真好听，再来一首吧/:04", true);
    Receive(20001, 10001, u"<b>今晚十点有抽奖活动</b>，别走开哦", false, ChatKind::Announcement);
    seals->OnSealEvent(20001, 20003, 5);
    // One message is dispatched directly as a room broadcast, then reused as a notice with new
    // text, bypassing Receive.
    ChatMessage speaker{.roomId = 8001, .senderId = 20006, .kind = static_cast<std::uint8_t>(ChatKind::RoomBroadcast),
                        .senderName = ToCodePage(u"城主大人"), .senderLevel = 2368};
    speaker.text = ToCodePage(u"<FONT face=宋体 color=#D0021B>城主祝大家周末愉快！/:26</FONT>");
    DispatchChat(*context, room, *renderer, *sender, speaker);
    speaker.kind = static_cast<std::uint8_t>(ChatKind::Notice);
    speaker.text = ToCodePage(u"系统维护将于凌晨两点进行，请提前下线。");
    DispatchChat(*context, room, *renderer, *sender, speaker);
    ASSERT_EQ(sender->SendChat(ChatKind::Normal, false, 20003, ToCodePage(u"谢谢小鱼儿/:14")), kChatSent);
    // Two seconds let the dice finish before the frame is grabbed.
    Settle(2000);  // the dice settle
    ASSERT_TRUE(frame.grab().save(testing::ScreenshotPath("chat_busy_room")));
}

TEST_F(ChatWeb, OwnLinksArriveAsWritten) {
    // What the engine makes of our schemes' addresses, and what the views hand on.
    for (const char* href : {"vornid://20003", "welcome://20003", "logout://1", "agreeconnect://4294967295",
                             "thanks://7-100-3", "internal://http://127.0.0.1:9/x?a=1"}) {
        pane->publicView().Append(QStringLiteral("<a class=probe href=\"%1\">x</a>").arg(QLatin1String(href)).toStdU16String());
        std::u16string got;
        // The handler is replaced before the settle and the click, so each iteration captures only
        // its own link.
        pane->publicView().onLink = [&](const std::u16string& u) { got = u; };
        Settle(120);
        Eval(views->publicView(), QStringLiteral("Array.from(document.querySelectorAll('a.probe')).pop().click()"));
        Spin([&] { return !got.empty(); }, 3000);
        EXPECT_EQ(WideToUtf8(got), href);
    }
}

TEST_F(ChatWeb, SealWindowPicksASeal) {
    // The window picks seals for user 20003. Clicking the second seal link must report seal 2, and
    // forwarding it through SendSeal records exactly {20003, 2} in the room.
    CWndSealView window(QString::fromStdString(config.programDirectory.string()), 20003, nullptr);
    std::uint32_t stamped = 0;
    std::uint16_t picked = 0;
    window.onSeal = [&](std::uint32_t user, std::uint16_t seal) {
        stamped = user;
        picked = seal;
        seals->SendSeal(user, seal);
    };
    bool loaded = false;
    // Once any load succeeds, loaded stays true.
    QObject::connect(&window.view(), &QWebEngineView::loadFinished, [&](bool ok) { loaded = loaded || ok; });
    window.show();
    ASSERT_TRUE(Spin([&] { return loaded; }));
    Settle(300);
    ASSERT_TRUE(window.grab().save(testing::ScreenshotPath("chat_seal_window")));
    window.view().page()->runJavaScript(QStringLiteral("document.querySelectorAll('a.seal')[1].click()"),
                                        QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(Spin([&] { return picked != 0; }));
    EXPECT_EQ(stamped, 20003u);
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(room.seals, (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{20003, 2}}));
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    // Qt WebEngine needs shared OpenGL contexts, and the attribute must be set before QApplication
    // is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
