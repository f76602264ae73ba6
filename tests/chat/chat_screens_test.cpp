// The chat bar, the emotion picker with its hint, the broadcast editor, the
// font and automatic-reply dialogs, drawn from the assembled program
// directory; saved under <build>/screenshots/. The bar is also driven through
// its real edit: pictures go out as their codes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "tests/support/screenshot.h"
#include "chat/chat_renderer.h"
#include "chat/views/auto_reply_view.h"
#include "chat/views/broadcast_edit_view.h"
#include "chat/views/chat_edit_ctrl.h"
#include "chat/views/chat_font_dialog.h"
#include "chat/views/chat_input_view.h"
#include "chat/views/emotion_picker.h"
#include "chat_fixture.h"
#include "config/skin/skin_resources.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

// Reads the assembled program directory from the ZV_PROGRAM_DIR environment variable; skin,
// emotions and phrases are all loaded from under it, so the tests need it set.
std::filesystem::path ProgramDir() { return std::getenv("ZV_PROGRAM_DIR"); }

// Members are built in declaration order, and each one takes the ones above it: the renderer needs
// the world's context and room, the sender needs the renderer, and the input logic needs the
// sender, clocks, phrases and cache.
struct ChatScreens : ::testing::Test, test::ChatWorld {
    TestLoop loop;
    SkinResources skin;
    EmotionTable emotions;
    QuickPhrases phrases;
    CChatRenderer renderer{context, room};
    // Each line the sender sends is also passed to the renderer, so the user's own lines are drawn
    // as well as recorded in room.sent.
    CChatSender sender{context, room, [this](const ChatMessage& m) { renderer.RenderChatLine(m); }};
    ChatSpeedClocks clocks;
    TempCache cache;
    CWndChatInput input{context, env, room, sender, clocks, phrases, &cache, {}};

    // Loads every resource before any test body runs. It also puts users 7 and 8 in the room so
    // that addressed sends can resolve their targets.
    ChatScreens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        emotions.Load(ProgramDir());
        phrases.Load(ProgramDir() / "data");
        env.chatFont.SetFace(u"WenQuanYi Micro Hei");
        room.Add(7, "小雨");
        room.Add(8, "星河");
    }
};

TEST_F(ChatScreens, InputBarSendsPicturesAsCodes) {
    // These guards stop the test early when the program directory is incomplete. Fewer than 30
    // emotions or no chat bar image 3600 means the screenshot would be meaningless.
    ASSERT_GE(emotions.Entries().size(), 30u);
    ASSERT_NE(skin.images.ById(3600), nullptr) << "the program directory has no chat bar pictures";
    ChatInputView bar(input, env, emotions, phrases, loop, skin, {}, nullptr);
    bar.resize(760, 96);
    bar.show();
    input.targets().Add(7, u"小雨");
    bar.RefreshTargets();
    bar.edit().insertPlainText(QStringLiteral("今晚的歌太好听了"));
    bar.edit().InsertEmotion(emotions.Find(u"/:04"));
    // The same code is inserted twice, to check that repeated pictures each become their own code.
    bar.edit().InsertEmotion(emotions.Find(u"/:21"));
    bar.edit().InsertEmotion(emotions.Find(u"/:21"));
    testing::SaveScreenshot(bar, "chat_input_bar");

    bar.OnButton(ChatInputView::kSend);
    ASSERT_EQ(room.sent.size(), 1u);
    // The sent text is wrapped in a FONT element. The search requires the typed text followed
    // directly by /:04/:21/:21 and then </FONT>, so the pictures leave in insertion order as their
    // codes.
    EXPECT_NE(ToWide(room.sent[0].text).find(u">今晚的歌太好听了/:04/:21/:21</FONT>"), std::u16string::npos);
    EXPECT_EQ(room.sent[0].targetId, 7u);
    EXPECT_TRUE(bar.edit().toPlainText().isEmpty());

    clock.now += 1;
    bar.edit().InsertEmotion(emotions.Find(u"/:01"));  // a picture alone
    // Return with no modifier, sent to the edit itself, sends just as the button does. A line
    // holding only a picture must not be treated as empty.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&bar.edit(), &enter);
    ASSERT_EQ(room.sent.size(), 2u);
    EXPECT_NE(ToWide(room.sent[1].text).find(u">/:01</FONT>"), std::u16string::npos);
}

TEST_F(ChatScreens, EmotionPickerWithItsHint) {
    CWndEmotion picker(emotions, nullptr);
    picker.Popup(QPoint(300, 400));
    // The test assumes 30 px cells whose grid starts at (6, 34). x = 6 + 3*30 + 15 = 111 and y =
    // 34 + 15 = 49 is the centre of the fourth cell in the first row, and hovering there must show
    // the hint.
    QMouseEvent move(QEvent::MouseMove, QPointF(6 + 3 * 30 + 15, 28 + 6 + 15), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&picker, &move);
    EXPECT_TRUE(picker.hint().isVisible());
    testing::SaveScreenshot(picker, "chat_emotion_picker");
    testing::SaveScreenshot(picker.hint(), "chat_emotion_hint");
    int picked = -1;
    picker.onPick = [&](int i) { picked = i; };
    // The press lands at (21, 49), the centre of the first cell, so onPick must report index 0.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(6 + 15, 28 + 6 + 15), QPointF(), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picker, &press);
    EXPECT_EQ(picked, 0);
    // With the last tab selected, the cells past the group's pictures stay blank.
    picker.pages().SelectGroup(emotions.Groups().size() - 1);
    picker.Popup(QPoint(300, 400));
    // Precondition: the last group holds fewer pictures than one page, so the bottom-right cell
    // has nothing in it.
    ASSERT_LT(picker.pages().PageEntries().size(), std::size_t(EmotionPages::kPerPage));
    // This is the centre of the last column in the last row, found the same way as the hover
    // point.
    const QPoint emptyCell(6 + (EmotionPages::kColumns - 1) * 30 + 15, 28 + 6 + (EmotionPages::kRows - 1) * 30 + 15);
    // grab() renders the widget into a pixmap, so the check is on what was actually painted.
    EXPECT_EQ(picker.grab().toImage().pixelColor(emptyCell), QColor(Qt::white));
    testing::SaveScreenshot(picker, "chat_emotion_picker_group2");
}

TEST_F(ChatScreens, BroadcastEditorAndDialogs) {
    ScriptedDialogs dialogs;
    CWndBroadcastEdit logic(context, room, sender, dialogs);
    logic.font.colour = 0x2E2ED9;
    BroadcastEditView editor(logic, emotions, nullptr);
    // Choosing index 1 in the view's mode combo writes through to the logic's mode.
    editor.modes().setCurrentIndex(1);
    EXPECT_EQ(logic.mode, 1);
    editor.edit().insertPlainText(QStringLiteral("今晚八点，星光大道歌会准时开始，欢迎大家来捧场！"));
    editor.edit().InsertEmotion(emotions.Find(u"/:31"));
    editor.show();
    testing::SaveScreenshot(editor, "chat_broadcast_editor");

    ChatFontDialog font(env.chatFont, nullptr);
    font.show();
    testing::SaveScreenshot(font, "chat_font_dialog");
    // The dialog's font, read back after showing, must not exceed 320 twips in height.
    EXPECT_LE(font.Font().heightTwips, 320);

    env.autoReplyText = u"我现在有事不在，稍后回复你~";
    env.reply = true;
    CWndAutoReply autoReply(env, nullptr);
    AutoReplyView replyView(autoReply, nullptr);
    replyView.show();
    testing::SaveScreenshot(replyView, "chat_auto_reply");
    // 250 characters are typed but 200 are kept: accepting the dialog stores a welcome text cut to
    // 200 characters.
    replyView.welcomeEdit().setPlainText(QString(250, QChar(u'欢')));
    replyView.accept();
    EXPECT_EQ(env.welcomeText.size(), 200u);
}

}  // namespace
}  // namespace zv

// The QApplication must exist before any test builds a widget.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
