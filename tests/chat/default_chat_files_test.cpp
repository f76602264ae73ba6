// The default deployment's chat files: the emotion table with a picture for
// every entry, the quick phrases, the dice faces and the seals with their pages.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "chat/dice_line.h"
#include "chat/emotion_table.h"
#include "chat/quick_phrases.h"
#include "platform/code_page.h"

namespace zv {
namespace {

std::filesystem::path ProgramDirectory() {
    const char* dir = std::getenv("ZV_PROGRAM_DIR");
    return dir ? dir : ".";
}

bool IsPicture(const std::filesystem::path& file) {
    return !QImage(QString::fromStdString(file.string())).isNull();
}

TEST(DefaultChatFiles, EveryEmotionHasItsPictureAndItsOwnCode) {
    EmotionTable table;
    ASSERT_TRUE(table.Load(ProgramDirectory()));
    ASSERT_GE(table.Groups().size(), 2u);
    std::set<int> groupsUsed;
    for (const Emotion& e : table.Entries()) {
        groupsUsed.insert(e.group);
        EXPECT_TRUE(IsPicture(WideToUtf8(e.picture))) << WideToUtf8(e.picture);
        EXPECT_FALSE(e.hint.empty()) << WideToUtf8(e.code);
        // No code is swallowed by an earlier, shorter one.
        EXPECT_EQ(table.CodesToImages(e.code), table.ImageHtml(e)) << WideToUtf8(e.code);
    }
    for (const EmotionGroup& g : table.Groups()) EXPECT_TRUE(groupsUsed.contains(g.number)) << WideToUtf8(g.name);
}

TEST(DefaultChatFiles, QuickPhrasesDiceAndSeals) {
    QuickPhrases phrases;
    phrases.Load(ProgramDirectory() / "data");
    EXPECT_EQ(phrases.Lines().size(), QuickPhrases::kMax);
    for (int face = 1; face <= 6; ++face) {
        const std::u16string url = DiceFacePicture(Utf8ToWide(ProgramDirectory().string()), face);
        EXPECT_TRUE(IsPicture(WideToUtf8(url.substr(7)))) << face;  // after "file://"
    }
    EXPECT_TRUE(IsPicture(ProgramDirectory() / "items/dice/roll.png"));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(IsPicture(ProgramDirectory() / "Seal" / (std::to_string(n) + ".bmp"))) << n;
        EXPECT_TRUE(IsPicture(ProgramDirectory() / "Seal" / (std::to_string(n) + "_2.png"))) << n;
    }
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(std::filesystem::exists(ProgramDirectory() / "Seal" / ("a" + std::to_string(page) + ".htm")));
}

}  // namespace
}  // namespace zv
