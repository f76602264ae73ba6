// The HTML host's logic over a recording engine: the queue before the
// document is ready, one script call per loop turn, clear and auto-scroll,
// the background rule; the registration window's hand-over; the lock control.
#include <gtest/gtest.h>

#include "lobby/html_wnd.h"
#include "lobby/wnd_lock.h"
#include "lobby/wnd_reg_new_user.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

// Engine double that only counts blank loads and keeps each navigation and script in call order,
// so tests compare the exact script text the host sent.
struct RecordingEngine final : IHtmlEngine {
    int blanks = 0;
    std::vector<std::u16string> navigations;
    std::vector<std::string> scripts;
    void LoadBlank() override { ++blanks; }
    void Navigate(const std::u16string& url) override { navigations.push_back(url); }
    void RunScript(const std::string& script) override { scripts.push_back(script); }
};

// Host whose StartPage fragment is the one OnDocumentReady passes to zvStart.
struct StartPageView final : CHTMLWnd {
    explicit StartPageView(MessageLoop& loop) : CHTMLWnd(loop, 1300) {}
    std::string StartPage() override { return "<p>start</p>"; }
};

struct HtmlHost : ::testing::Test {
    TestLoop loop;
    RecordingEngine engine;
    StartPageView view{loop};
    // Create takes the engine and loads one blank page; the document is not ready until
    // OnDocumentReady is called.
    HtmlHost() { view.Create(&engine); }
};

// Before ready, writes only queue, and a loop turn sends nothing. Ready sends zvStart with the
// start page first, then one zvWrite joining both queued fragments in order. Each literal goes
// through JsString, so "</" becomes "\x3c/", and the trailing 1 is the auto-scroll flag.
TEST_F(HtmlHost, WritesBeforeReadyWaitAndArriveInOrderAfterTheStartPage) {
    EXPECT_EQ(engine.blanks, 1);
    view.Write("<b>1</b>");
    view.Write("<b>2</b>");
    loop.RunPending();
    EXPECT_TRUE(engine.scripts.empty());
    view.OnDocumentReady();
    EXPECT_EQ(engine.scripts, (std::vector<std::string>{"zvStart(\"<p>start\\x3c/p>\")",
                                                        "zvWrite(\"<b>1\\x3c/b><b>2\\x3c/b>\",1)"}));
}

// A thousand writes become one script on the next turn, and its length equals the wrapper plus a
// thousand escaped fragments, so none is lost or doubled. Later writes then wait for kFlushMs: at
// kFlushMs-1 nothing goes out, at kFlushMs one call carries both waiting fragments, and an empty
// queue causes no calls at all.
TEST_F(HtmlHost, WritesReachTheEngineAtMostOncePerPeriod) {
    view.OnDocumentReady();
    engine.scripts.clear();
    for (int i = 0; i < 1000; ++i) view.Write("<p>line</p>");
    EXPECT_TRUE(engine.scripts.empty());
    loop.RunPending();  // the first write of a quiet spell goes on the next turn
    ASSERT_EQ(engine.scripts.size(), 1u);
    EXPECT_EQ(engine.scripts[0].size(), std::string("zvWrite(\"\",1)").size() + 1000 * std::string("<p>line\\x3c/p>").size());
    view.Write("<p>next turn</p>");
    loop.RunPending();
    loop.Advance(CHTMLWnd::kFlushMs - 1);
    EXPECT_EQ(engine.scripts.size(), 1u) << "still within the period";
    view.Write("<p>later</p>");
    loop.Advance(1);
    ASSERT_EQ(engine.scripts.size(), 2u);
    EXPECT_EQ(engine.scripts[1], "zvWrite(\"<p>next turn\\x3c/p><p>later\\x3c/p>\",1)");
    loop.Advance(10 * CHTMLWnd::kFlushMs);
    EXPECT_EQ(engine.scripts.size(), 2u) << "nothing more to write, no more calls";
}

TEST_F(HtmlHost, ClearAutoScrollAndBackground) {
    view.OnDocumentReady();
    engine.scripts.clear();
    // lineCount is set by hand so that the clear can be seen to reset it.
    view.lineCount = 12;
    view.Write("<p>dropped</p>");
    // Command 1 clears: the pending write is dropped rather than sent, and the only script is
    // zvClear.
    loop.Send(view.Window(), UM_HTML_COMMAND, 0, 1);  // the lock control's "清屏"
    loop.RunPending();
    EXPECT_EQ(view.lineCount, 0);
    EXPECT_EQ(engine.scripts, std::vector<std::string>{"zvClear()"});

    loop.Send(view.Window(), UM_HTML_COMMAND, 0, 2);  // auto-scroll off: writes do not scroll
    EXPECT_FALSE(view.autoScroll());
    view.Write("x");
    loop.RunPending();
    loop.Advance(CHTMLWnd::kFlushMs);
    EXPECT_EQ(engine.scripts.back(), "zvWrite(\"x\",0)");
    view.ToggleAutoScroll();  // back on: scrolls at once
    EXPECT_EQ(engine.scripts.back(), "zvEnd()");

    engine.scripts.clear();
    view.SetBackground("ab", true);  // too short: ignored
    EXPECT_TRUE(engine.scripts.empty());
    view.SetBackground("/skin/chat.png", true);
    EXPECT_EQ(engine.scripts, std::vector<std::string>{"zvBack(\"file:///skin/chat.png\",1)"});
}

// With a null engine, Create, ready, write, clear and toggle all return without effect, and the
// view never reports ready.
TEST(HtmlHostWithoutEngine, EveryOperationDoesNothing) {
    TestLoop loop;
    CHTMLWnd view(loop, 1400);
    view.Create(nullptr);
    view.OnDocumentReady();
    view.Write("x");
    view.Clear();
    view.ToggleAutoScroll();
    loop.RunPending();
    EXPECT_FALSE(view.ready());
}

// JsString quotes the text and escapes the quote, backslash, CR, LF, other control bytes as \xNN,
// a "<" before "/" and the UTF-8 bytes of U+2028. Other multibyte text and a "<" not followed by
// "/" pass unchanged.
TEST(JsString, NothingInTheTextEndsTheLiteralOrTheScript) {
    EXPECT_EQ(JsString("a\"b\\c\nd\re</script>\x01"), "\"a\\\"b\\\\c\\nd\\re\\x3c/script>\\x01\"");
    EXPECT_EQ(JsString("\xE2\x80\xA8"), "\"\\u2028\"");
    EXPECT_EQ(JsString("中文<b>"), "\"中文<b>\"");
}

TEST(RegNewUser, AppHandOverClosesTheWindowWithAccountAndPassword) {
    const struct {
        const char16_t* url;
        bool cancelled;
        bool handedOver;
        const char16_t* account;
        const char16_t* password;
    } cases[] = {
        {u"http://site/register?x=1", false, false, u"", u""},
        {u"app://10003:abc123/", true, true, u"10003", u"abc123"},
        {u"app://10004:pa:ss/", true, true, u"10004", u"pa:ss"},
        {u"app:10005:abc/", true, false, u"", u""},   // no "//": cancelled, nothing else
        {u"app://10006/", true, false, u"", u""},      // no ":" after "//"
        {u"app://", true, false, u"", u""},
    };
    for (const auto& c : cases) {
        TestLoop loop;
        CWndRegNewUser window(loop);
        std::u16string account, password;
        window.Open(u"http://site/register.html?mac=00", [&](const std::u16string& a, const std::u16string& p) {
            account = a;
            password = p;
        });
        EXPECT_TRUE(window.State().visible);
        EXPECT_EQ(window.view().OnBeforeNavigate(c.url, u""), c.cancelled);
        EXPECT_EQ(window.State().visible, !c.handedOver);
        EXPECT_EQ(account, c.account);
        EXPECT_EQ(password, c.password);
    }
}

// An empty address shows about:blank. Each Open replaces the earlier callback, so the hand-over
// after the third Open never reaches the first one; the count of 3 covers the three Opens and the
// app: link together.
TEST(RegNewUser, AnEmptyAddressOpensABlankPageAndANewOpenReplacesTheOld) {
    TestLoop loop;
    CWndRegNewUser window(loop);
    window.Open(u"");
    EXPECT_EQ(window.State().url, u"about:blank");
    bool firstCalled = false;
    window.Open(u"http://site/a.html", [&](auto&, auto&) { firstCalled = true; });
    window.Open(u"http://site/b.html");
    window.view().OnBeforeNavigate(u"app://1:2/", u"");
    EXPECT_FALSE(firstCalled);
    EXPECT_EQ(window.State().navigations, 3u);
}

// The registration role keeps its fixed caption whatever the page title is. The internal browser
// shows the page title, falls back to its own caption on an empty title, and drops the old title
// when a new page is opened.
TEST(RegNewUser, TheInternalBrowserIsCaptionedByItsPageTheRegistrationWindowIsNot) {
    TestLoop loop;
    CWndRegNewUser registration(loop);
    registration.Open(u"http://site/register.html");
    registration.OnPageTitle(u"新用户注册 - 星光站");
    EXPECT_EQ(registration.State().caption, u"注册帐号");

    CWndRegNewUser browser(loop, CWndRegNewUser::Role::kInternalBrowser);
    browser.Open(u"http://site/event.html");
    EXPECT_EQ(browser.State().caption, u"网页浏览");
    browser.OnPageTitle(u"周末K歌大赛");
    EXPECT_EQ(browser.State().caption, u"周末K歌大赛");
    browser.OnPageTitle(u"");
    EXPECT_EQ(browser.State().caption, u"网页浏览");
    browser.OnPageTitle(u"周末K歌大赛");
    browser.Open(u"http://site/other.html");
    EXPECT_EQ(browser.State().caption, u"网页浏览") << "the previous page's title goes with it";
}

// The lock control's true half toggles auto-scroll, and its tooltip names the action the next
// click will take. Its false half clears, which resets lineCount through the host's window.
TEST(WndLock, HalvesClearAndToggleAutoScroll) {
    TestLoop loop;
    RecordingEngine engine;
    CHTMLWnd view(loop, 1300);
    view.Create(&engine);
    view.OnDocumentReady();
    CWndLock lock(loop, view.Window());
    EXPECT_EQ(lock.ToolTip(false), u"清屏");
    EXPECT_EQ(lock.ToolTip(true), u"停止自动滚屏");
    lock.OnClick(true);
    EXPECT_FALSE(view.autoScroll());
    EXPECT_EQ(lock.ToolTip(true), u"启用自动滚屏");
    view.lineCount = 3;
    lock.OnClick(false);
    EXPECT_EQ(view.lineCount, 0);
}

}  // namespace
}  // namespace zv
