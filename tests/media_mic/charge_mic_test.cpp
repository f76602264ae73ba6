// The charge-mic dialog: which gifts it offers, the count check, and what
// the microphones make of a good choice.
#include <gtest/gtest.h>

#include "media/mic/wnd_charge_mic.h"
#include "tests/media_mic/media_fixture.h"

namespace zv::testing {
namespace {

// Two tabs sharing a gift, plus the specials the pane also lists.
constexpr char16_t kGifts[] = uR"(gift=1;玫瑰;10;0;0;0;0;0;;
gift=2;棒棒糖;20;0;0;0;0;0;;
gift=9;金话筒;2000;0;0;0;0;0;;
gift=100;印章;0;0;0;0;0;0;;
gift=250;支票;10000;0;0;0;0;0;;
gift=500;天女散花;1000;0;0;0;0;0;;
gift=401;鞭炮;1000;0;0;0;0;0;;
groups=热门,1;特殊,5;房间,6
group=1:1;2;77
group=5:100;250;500;9;1
group=6:401
)";

struct ChargeMic : MediaFixture {
    CGiftCatalogue catalogue;
    media::CWndChargeMic dialog{mics, catalogue};
    ChargeMic() { catalogue.LoadText(kGifts); }
};

TEST_F(ChargeMic, OffersThePlainGiftsOfTheTabsOnce) {
    Enter(1552);
    mics.openChargeMic = [this] { dialog.Open(); };
    mics.OnUpMicMenu(media::ID_MIC_CHARGE);
    ASSERT_TRUE(dialog.visible());
    std::vector<std::pair<int, std::u16string>> offered;
    for (const media::ChargeGift& g : dialog.Gifts()) offered.emplace_back(g.giftId, g.group + u"/" + g.name);
    EXPECT_EQ(offered, (std::vector<std::pair<int, std::u16string>>{
                           {1, u"热门/玫瑰"}, {2, u"热门/棒棒糖"}, {9, u"特殊/金话筒"}}));
    EXPECT_EQ(dialog.giftId, 1);
    EXPECT_EQ(dialog.count, u"1");
    EXPECT_TRUE(log.empty());  // opening asks for nothing
}

TEST_F(ChargeMic, CountsOutsideOneTo60000AreRefusedInTheDialog) {
    struct Case {
        const char16_t* typed;
        const char* sent;  // empty: refused with the message, the dialog stays
    } cases[] = {
        {u"1", "SetMic(10001,9,1,16,0)"},         {u"60000", "SetMic(10001,9,60000,16,0)"},
        {u" 12个", "SetMic(10001,9,12,16,0)"},    {u"60001", ""},
        {u"0", ""},                               {u"-3", ""},
        {u"", ""},                                {u"礼物", ""},
        {u"99999999999999", ""},
    };
    Enter(1552);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(WideToUtf8(c.typed)));
        log.clear();
        dialogs.shown.clear();
        dialog.Open();
        dialog.giftId = 9;
        dialog.count = c.typed;
        dialog.OnOk();
        if (*c.sent) {
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.back(), c.sent);
            EXPECT_FALSE(dialog.visible());
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(dialog.visible());
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown.back().text, u"对不起, 礼物数量不合法, 请重新输入");
            EXPECT_EQ(dialogs.shown.back().caption, u"提示");
        }
    }
}

TEST_F(ChargeMic, TheMicrophonesStillDecide) {
    // Without the charge mic's right, or already on a mic: a system line, and
    // the dialog has done its part.
    Enter(272);
    dialog.Open();
    dialog.OnOk();
    EXPECT_TRUE(Has(LastLine(), u"没有权限操作!"));
    EXPECT_FALSE(dialog.visible());
    Own().level = 1552;
    Own().userFlags = 0x01;
    dialog.Open();
    dialog.OnOk();
    EXPECT_TRUE(Has(LastLine(), u"已经在麦上!"));
    // A gift the dialog does not offer sends nothing.
    Own().userFlags = 0;
    dialog.Open();
    dialog.giftId = 250;
    dialog.OnOk();
    EXPECT_TRUE(dialog.visible());
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zv::testing
