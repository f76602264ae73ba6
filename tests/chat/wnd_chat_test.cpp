/*
 * Tests CWndChat, a chat pane with public, private and broadcast HTML views. Appended lines are
 * batched and written to each view's IHtmlEngine as zvWrite scripts once the test loop reaches a
 * flush period, and a view past its line limit is cleared with zvClear first. Links the views
 * receive go to the pane, which calls back through ChatPaneHost; the test records both those calls
 * and what each RecordingDocument received.
 */
#include "chat/wnd_chat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chat/chat_sender.h"
#include "chat_fixture.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

// The engine of one view: what reached the document, one flush at a time.
struct RecordingDocument final : IHtmlEngine {
    // Every script that was run, in order.
    std::vector<std::string> scripts;
    int clears = 0;
    void LoadBlank() override {}
    void Navigate(const std::u16string&) override {}
    void RunScript(const std::string& script) override {
        if (script == "zvClear()") ++clears;
        scripts.push_back(script);
    }
    // Everything written since the last clear.
    std::string Body() const {
        std::string body;
        for (const std::string& s : scripts) {
            if (s == "zvClear()") body.clear();
            // Keeps what lies between the zvWrite(" prefix and the last quote, still in its
            // escaped form.
            if (s.starts_with("zvWrite(\"")) body += s.substr(9, s.rfind('"') - 9);
        }
        return body;
    }
};

struct PaneTest : ::testing::Test, test::ChatWorld {
    EmotionTable emotions;
    std::vector<std::string> calls;
    TestLoop loop;
    CWndChat pane{loop, emotions, ChatPaneHost{
                                .pickUser = [this](std::uint32_t id) { calls.push_back("pick " + std::to_string(id)); },
                                .agreeConnect = [this](std::uint32_t id) { calls.push_back("agree " + std::to_string(id)); },
                                .leaveRoom = [this](std::uint32_t n) { calls.push_back("leave " + std::to_string(n)); },
                                .openInternal = [this](const std::u16string& a) { calls.push_back("open " + WideToUtf8(a)); },
                                .giftName = [](std::uint32_t gift) {
                                    return gift == 100 ? std::optional<std::u16string>(u"玫瑰") : std::nullopt;
                                },
                                .nameCommand = [this](unsigned c, std::uint32_t id) {
                                    calls.push_back(std::to_string(c) + " " + std::to_string(id));
                                },
                            }};
    RecordingDocument publicDoc, privateDoc, broadcastDoc;
    CChatSender sender{context, room, nullptr};

    PaneTest() {
        // /wxx is listed before /wx, so the longer code is matched first.
        emotions.LoadText(u"g=a,1\ne=1,/wxx,wxx.png,x\ne=1,/wx,wx.png,w\n", u"/e");
        pane.publicView().Create(&publicDoc);
        pane.privateView().Create(&privateDoc);
        pane.broadcastView().Create(&broadcastDoc);
        for (CChatOutputView* view : {&pane.publicView(), &pane.privateView(), &pane.broadcastView()})
            view->OnDocumentReady();
        pane.SetSender(&sender);
    }
    // The engine takes what the views collected.
    void Flush() {
        // Advances one flush period and runs whatever has become due.
        loop.Advance(CHTMLWnd::kFlushMs);
        loop.RunPending();
    }
};

TEST_F(PaneTest, TheLineAfterTwoHundredAndOneEmptiesTheView) {
    // 201 lines, flushed every 50, all fit in the view without a clear.
    for (int i = 1; i <= 201; ++i) {
        pane.AppendLine(kLineChat, u"l", ChatView::kPublic);
        if (i % 50 == 0) Flush();
    }
    Flush();
    EXPECT_EQ(publicDoc.Body(), std::string(201, 'l'));
    EXPECT_EQ(publicDoc.clears, 0);
    // The 202nd line clears the view first, so the body holds only that line and the view counts
    // one fragment.
    pane.AppendLine(kLineChat, u"202", ChatView::kPublic);
    Flush();
    EXPECT_EQ(publicDoc.clears, 1);
    EXPECT_EQ(publicDoc.Body(), "202");
    EXPECT_EQ(pane.publicView().Fragments(), 1);
    EXPECT_TRUE(privateDoc.Body().empty());
    pane.ClearPublic();
    EXPECT_EQ(pane.publicView().Fragments(), 0);
}

TEST_F(PaneTest, AFloodReachesTheEngineOncePerPeriodAndNeverMoreThanAViewHolds) {
    // 1,000 lines a second for two seconds, ten on every 10 ms tick.
    for (int tick = 0; tick < 200; ++tick) {
        // Ten lines on each 10 ms tick for 200 ticks, which is 2000 lines over 2000 ms.
        for (int i = 0; i < 10; ++i) pane.AppendLine(kLineChat, u"<p>x</p>", ChatView::kPublic);
        loop.Advance(10);
        loop.RunPending();
    }
    Flush();
    const auto writes = std::count_if(publicDoc.scripts.begin(), publicDoc.scripts.end(),
                                      [](const std::string& s) { return s.starts_with("zvWrite("); });
    // The write count stays within one of 2000 / kFlushMs: one write per flush period, however
    // many lines arrived.
    EXPECT_LE(writes, 2000 / int(CHTMLWnd::kFlushMs) + 1);
    EXPECT_GE(writes, 2000 / int(CHTMLWnd::kFlushMs) - 1);
    // The body is bounded by kMaxLines + 1 lines, each written as <p>x\x3c/p>.
    EXPECT_LE(publicDoc.Body().size(), std::string("<p>x\\x3c/p>").size() * (CHTMLWnd::kMaxLines + 1));
}

TEST_F(PaneTest, EmotionCodesBecomePicturesExceptInVerbatimLines) {
    pane.AppendLine(kLineChat, u"<b>/wx/wxx</b>", ChatView::kPrivate);
    pane.AppendLine(kLineVerbatim, u"|/wx", ChatView::kPrivate);
    pane.AppendBroadcast(u"/wx");
    Flush();
    // Quotes are escaped in the script and a '<' before '/' becomes \x3c; the verbatim line keeps
    // /wx as text.
    EXPECT_EQ(privateDoc.Body(), "<b><IMG src=\\\"file:///e/wx.png\\\" border=\\\"0\\\">\\x3c/IMG>"
                                 "<IMG src=\\\"file:///e/wxx.png\\\" border=\\\"0\\\">\\x3c/IMG>\\x3c/b>|/wx");
    EXPECT_EQ(broadcastDoc.Body(), "<IMG src=\\\"file:///e/wx.png\\\" border=\\\"0\\\">\\x3c/IMG>");
}

TEST_F(PaneTest, TheViewsNeverNavigateAndHandTheirLinksToThePane) {
    // True cancels the navigation; the vornid link becomes pickUser 7 and the http link makes no
    // host call.
    EXPECT_TRUE(pane.publicView().OnBeforeNavigate(u"vornid://7", u""));
    EXPECT_TRUE(pane.broadcastView().OnBeforeNavigate(u"http://example.com/", u"_blank"));
    EXPECT_EQ(calls, std::vector<std::string>{"pick 7"});
}

TEST_F(PaneTest, OwnLinksAreCancelledAndActedOn) {
    EXPECT_FALSE(pane.OnLink(u"file:///zv/help.htm"));
    for (const char16_t* url : {u"#", u"vornid://7", u"agreeconnect://8", u"logout://2", u"internal://http://x/"})
        EXPECT_TRUE(pane.OnLink(url));
    EXPECT_EQ(calls, (std::vector<std::string>{"pick 7", "agree 8", "leave 2", "open http://x/"}));

    room.Add(7, "bob");
    room.rights.insert(kActVipWelcome);
    // With bob present and kActVipWelcome granted, gift 100 is sent under its catalogue name; gift
    // 5 has no name and sends nothing.
    EXPECT_TRUE(pane.OnLink(u"thanks://7-100-3"));
    EXPECT_TRUE(pane.OnLink(u"thanks://7-5-3"));  // not in the catalogue
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(ToWide(room.sent[0].text), u"[thanks 7|bob|7|3|玫瑰]");

    // NameOfLink reads an id only from vornid links.
    EXPECT_EQ(CWndChat::NameOfLink(u"vornid://42"), 42u);
    EXPECT_EQ(CWndChat::NameOfLink(u"welcome://42"), std::nullopt);
    pane.OnNameCommand(IDM_NAME_LOCATE, 42);
    pane.OnNameCommand(IDM_NAME_LOCATE, 0);
    // Id 0 makes no nameCommand call, so the last call is the one for 42, with IDM_NAME_LOCATE as
    // 15005.
    EXPECT_EQ(calls.back(), "15005 42");
    EXPECT_EQ(CWndChat::NameMenu().size(), 7u);
}

}  // namespace
}  // namespace zv
