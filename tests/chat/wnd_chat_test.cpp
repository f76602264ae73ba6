#include "chat/wnd_chat.h"

#include <gtest/gtest.h>

#include "chat/chat_sender.h"
#include "chat_fixture.h"

namespace zv {
namespace {

struct RecordingDocument final : IChatDocument {
    std::vector<std::u16string> body;
    int clears = 0;
    void Write(const std::u16string& html) override { body.push_back(html); }
    void Clear() override {
        body.clear();
        ++clears;
    }
};

struct PaneTest : ::testing::Test, test::ChatWorld {
    EmotionTable emotions;
    std::vector<std::string> calls;
    CWndChat pane{emotions, ChatPaneHost{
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
        emotions.LoadText(u"g=a,1\ne=1,/wxx,wxx.png,x\ne=1,/wx,wx.png,w\n", u"/e");
        pane.publicView().Attach(&publicDoc);
        pane.privateView().Attach(&privateDoc);
        pane.broadcastView().Attach(&broadcastDoc);
        pane.SetSender(&sender);
    }
};

TEST_F(PaneTest, TheLineAfterTwoHundredAndOneEmptiesTheView) {
    for (int i = 1; i <= 201; ++i) pane.AppendLine(kLineChat, u"line", ChatView::kPublic);
    EXPECT_EQ(publicDoc.body.size(), 201u);
    EXPECT_EQ(publicDoc.clears, 0);
    pane.AppendLine(kLineChat, u"202", ChatView::kPublic);
    EXPECT_EQ(publicDoc.clears, 1);
    EXPECT_EQ(publicDoc.body, std::vector<std::u16string>{u"202"});
    EXPECT_EQ(pane.publicView().Fragments(), 1);
    EXPECT_TRUE(privateDoc.body.empty());
    pane.ClearPublic();
    EXPECT_EQ(pane.publicView().Fragments(), 0);
}

TEST_F(PaneTest, EmotionCodesBecomePicturesExceptInVerbatimLines) {
    pane.AppendLine(kLineChat, u"<b>/wx/wxx</b>", ChatView::kPrivate);
    EXPECT_EQ(privateDoc.body.back(), u"<b><IMG src=\"file:///e/wx.png\" border=\"0\"></IMG>"
                                      u"<IMG src=\"file:///e/wxx.png\" border=\"0\"></IMG></b>");
    pane.AppendLine(kLineVerbatim, u"/wx", ChatView::kPrivate);
    EXPECT_EQ(privateDoc.body.back(), u"/wx");
    pane.AppendBroadcast(u"/wx");
    EXPECT_EQ(broadcastDoc.body.back(), u"<IMG src=\"file:///e/wx.png\" border=\"0\"></IMG>");
}

TEST_F(PaneTest, OwnLinksAreCancelledAndActedOn) {
    EXPECT_FALSE(pane.OnLink(u"file:///zv/help.htm"));
    for (const char16_t* url : {u"#", u"vornid://7", u"agreeconnect://8", u"logout://2", u"internal://http://x/"})
        EXPECT_TRUE(pane.OnLink(url));
    EXPECT_EQ(calls, (std::vector<std::string>{"pick 7", "agree 8", "leave 2", "open http://x/"}));

    room.Add(7, "bob");
    room.rights.insert(kActVipWelcome);
    EXPECT_TRUE(pane.OnLink(u"thanks://7-100-3"));
    EXPECT_TRUE(pane.OnLink(u"thanks://7-5-3"));  // not in the catalogue
    ASSERT_EQ(room.sent.size(), 1u);
    EXPECT_EQ(ToWide(room.sent[0].text), u"[thanks 7|bob|7|3|玫瑰]");

    EXPECT_EQ(CWndChat::NameOfLink(u"vornid://42"), 42u);
    EXPECT_EQ(CWndChat::NameOfLink(u"welcome://42"), std::nullopt);
    pane.OnNameCommand(IDM_NAME_LOCATE, 42);
    pane.OnNameCommand(IDM_NAME_LOCATE, 0);
    EXPECT_EQ(calls.back(), "15005 42");
    EXPECT_EQ(CWndChat::NameMenu().size(), 7u);
}

}  // namespace
}  // namespace zv
