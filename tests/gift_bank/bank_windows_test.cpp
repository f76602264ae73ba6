// The bank's deposit and password pages and the cheque window: what each
// refuses (with its box, sending nothing) and the bytes of what it sends.
#include <gtest/gtest.h>

#include <optional>

#include "gift/bank/bank_dialog.h"
#include "gift/bank/bank_digest.h"
#include "tests/gift_bank/bank_fixture.h"

namespace zv::testing {
namespace {

constexpr char kPwDigest[] = "8fe4c11451281c094a6578e6ddbf5eed";  // md5("pw")

using BankWindows = BankFixture;

// Each case types a password and an amount, confirms, and then reads what reached the loopback
// peer. A refused case must show exactly its one box and send nothing. An accepted case must send
// one 58-byte packet carrying the password's digest and the amount as a signed number.
TEST_F(BankWindows, DepositChecksThenSendsTheDigestAndTheAmountAsTyped) {
    struct Case {
        const char16_t* password;
        const char16_t* amount;
        const char16_t* box;            // nullptr: accepted
        // Left at 0 for refused cases; only accepted rows give the signed amount expected at
        // offset 20.
        std::int32_t sent = 0;
    } cases[] = {
        {u"", u"100", u"没有输入密码, 请重新输入"},
        {u"", u"0", u"没有输入密码, 请重新输入"},  // only the first complaint
        {u"pw", u"0", u"输入金额不对, 请重新输入"},
        {u"pw", u"abc", u"输入金额不对, 请重新输入"},
        {u"pw", u"100000001", u"输入金额不对, 请重新输入"},
        {u"pw", u"99999999999", u"输入金额不对, 请重新输入"},
        {u"pw", u"100000000", nullptr, 100000000},
        {u"pw", u"-500", nullptr, -500},
        {u"pw", u" 42元", nullptr, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.password) + " / " + WideToUtf8(c.amount));
        CWndDeposit& deposit = bank().deposit();
        deposit.password = c.password;
        deposit.amount = c.amount;
        deposit.Confirm();
        // Read straight after Confirm, because loopback delivers within the send, so an empty
        // vector means Confirm wrote nothing.
        const auto sent = Sent();
        if (c.box) {
            // Boxes also clears the shown list, so each case sees only the box it raised.
            EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(deposit.password, c.password);  // kept for another try
            continue;
        }
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(sent.size(), 1u);
        const Bytes& p = sent[0];
        // 58 = the amount at 20 (4 bytes) plus the digest field from 24 over 34 bytes.
        ASSERT_EQ(p.size(), 58u);
        EXPECT_EQ(p[5], 124);
        EXPECT_EQ(At<std::uint32_t>(p, 12), 10001u);
        EXPECT_EQ(At<std::uint32_t>(p, 16), 8001u);
        EXPECT_EQ(At<std::int32_t>(p, 20), c.sent);
        // Every accepted case types "pw", so the same digest is expected each time.
        EXPECT_EQ(TextAt(p, 24, 34), kPwDigest);
        EXPECT_TRUE(HasLine(u"存取款操作请求已发送!(注:密码错误时将不会成功)"));
        EXPECT_TRUE(deposit.password.empty());
    }
}

// The deposit page's text follows only balance events whose user id is the own one.
TEST_F(BankWindows, DepositPageShowsTheLastBankBalanceAndTheConfiguredDefaultPassword) {
    CWndDeposit& deposit = bank().deposit();
    EXPECT_EQ(deposit.BalanceText(), u"欢迎使用银行, 您当前的存款 0 金币");
    EXPECT_EQ(deposit.DefaultPasswordHint(), u"默认密码:480957");
    int shown = 0;
    deposit.onChanged = [&] { ++shown; };
    // Event 125 from offset 12: userId, u32, bankBalance, coins.
    Bytes mine(16), others(16);
    // Payload layout per the comment above: userId at 0, bankBalance at 8, coins at 12.
    Poke<std::uint32_t>(mine, 0, 10001);
    Poke<std::uint32_t>(mine, 8, 2500000);
    Poke<std::uint32_t>(mine, 12, 700);
    Poke<std::uint32_t>(others, 0, 20001);
    Poke<std::uint32_t>(others, 8, 1);
    // Another user's event must neither fire onChanged nor touch the text.
    Deliver(RW_BANK, others);
    EXPECT_EQ(shown, 0);
    Deliver(RW_BANK, mine);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(deposit.BalanceText(), u"欢迎使用银行, 您当前的存款 2500000 金币");
    EXPECT_EQ(own().coins, 700u);
}

// Balances reach onBalances and the own record both from a rejoin and from event 25, and only for
// the own id.
TEST_F(BankWindows, BalanceEventsReachTheOwnRecordAndTheApplication) {
    std::optional<OwnBalances> told;
    bank().onBalances = [&](const OwnBalances& b) { told = b; };
    Join(8001, "星光大道", 10001, 1);  // a rejoin brings the balances too
    ASSERT_TRUE(told);
    // 12000 is the coin figure the Join call delivers for the own user.
    EXPECT_EQ(told->coins, 12000u);
    told.reset();
    // Event 25 from offset 12: u32, userId, coins, points, u32.
    Bytes balance(20);
    // userId at 4 and coins at 8; 20002 is another user, so the hook stays silent.
    Poke<std::uint32_t>(balance, 4, 20002);
    Poke<std::uint32_t>(balance, 8, 1);
    Deliver(RW_BALANCE, balance);
    EXPECT_FALSE(told);
    Poke<std::uint32_t>(balance, 4, 10001);
    // The largest u32, to show coins pass through without wrapping.
    Poke<std::uint32_t>(balance, 8, 4294967295u);
    Poke<std::uint32_t>(balance, 12, 321);
    Deliver(RW_BALANCE, balance);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->coins, 4294967295u);
    EXPECT_EQ(told->points, 321u);
    EXPECT_EQ(own().coins, 4294967295u);
    EXPECT_EQ(own().points, 321u);
}

// With the switch off, Validate passes even with an empty old password, and Apply sends nothing.
TEST_F(BankWindows, BankPasswordPageChecksOnlyWithItsSwitchOn) {
    CWndBankPwdSetting& page = bank().passwordPage();
    page.oldPassword = u"";
    page.newPassword = u"a";
    EXPECT_TRUE(page.Validate());  // switch off: nothing to check
    page.Apply();
    EXPECT_TRUE(Sent().empty());

    struct Case {
        const char16_t *oldText, *newText, *confirmText, *box, *oldAfter, *newAfter;
    } cases[] = {
        {u"", u"a", u"b", u"银行旧密码长度不能为0, 请重新输入", u"", u"a"},  // only the first complaint
        {u"old", u"new", u"neW", u"两次输入的新密码不一样, 请重新输入", u"old", u""},
    };
    for (const Case& c : cases) {
        // Reset first so the previous case's switch and texts don't carry over; the flip then
        // turns checking on.
        page.Reset();
        page.FlipSwitch();
        page.oldPassword = c.oldText;
        page.newPassword = c.newText;
        page.confirmPassword = c.confirmText;
        EXPECT_FALSE(page.Validate());
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
        // On failure, the empty-old case keeps the new text, while a mismatch keeps the old one
        // and clears the new.
        EXPECT_EQ(page.oldPassword, c.oldAfter);
        EXPECT_EQ(page.newPassword, c.newAfter);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BankWindows, BankPasswordChangeSendsBothDigestsUnscrambled) {
    CWndBankPwdSetting& page = bank().passwordPage();
    page.FlipSwitch();
    page.oldPassword = u"old";
    page.newPassword = page.confirmPassword = u"new";
    ASSERT_TRUE(page.Validate());
    page.Apply();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0];
    // 89 = the kind byte at 20, then two 34-byte digest fields at 21 and 55.
    ASSERT_EQ(p.size(), 89u);
    EXPECT_EQ(p[5], 111);
    // Room id first and user id second here, the reverse of the deposit packet's order.
    EXPECT_EQ(At<std::uint32_t>(p, 12), 8001u);
    EXPECT_EQ(At<std::uint32_t>(p, 16), 10001u);
    EXPECT_EQ(p[20], 2);
    EXPECT_EQ(TextAt(p, 21, 34), "149603e6c03516362a8da23f624db945");
    EXPECT_EQ(TextAt(p, 55, 34), "22af645d1859cb5ca6da0c484f1f37ea");
    EXPECT_TRUE(HasLine(u"修改银行密码请求已发送!"));
    // A sent change turns the switch off and clears the typed passwords.
    EXPECT_FALSE(page.change);
    EXPECT_TRUE(page.oldPassword.empty() && page.newPassword.empty());
}

TEST_F(BankWindows, PasswordAnswersAreSystemLines) {
    std::vector<std::string> told;
    bank().onLoginPasswordChanged = [&](const std::string& password) { told.push_back(password); };
    Bytes changed(39);
    // Byte 4 picks the kind: 2 is the bank password, 1 a login password whose scrambled field
    // starts at 5.
    changed[4] = 2;
    Deliver(RW_PASSWORD_CHANGED, changed);
    EXPECT_TRUE(HasLine(u"修改银行密码成功!"));
    EXPECT_TRUE(told.empty()) << "the bank password is never handed on";
    // A login password comes scrambled; 31 bytes at most are taken.
    for (const std::string& sent : {std::string("newpw"), std::string(32, 'p')}) {
        const Field field = Scrambled(5, sent.substr(0, 32));
        std::copy(field.bytes.begin(), field.bytes.end(), changed.begin() + 5);
        changed[4] = 1;
        Deliver(RW_PASSWORD_CHANGED, changed);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"newpw", std::string(31, 'p')}));
    EXPECT_TRUE(HasLine(u"修改密码成功!"));
    // The failure answer is fed straight to OnRoomMessage with zero parameters.
    room->OnRoomMessage(RW_PASSWORD_FAILED, 0, 0);
    EXPECT_TRUE(HasLine(u"修改密码失败!"));
}

TEST_F(BankWindows, DigestIsOfTheCodePageBytesCutTo31) {
    EXPECT_EQ(BankPasswordDigest(u"银行"), "87b29cb049c732fa57f9c5be01b350e7");
    // 40 and 31 x's give one digest, so the input is cut to 31 units before hashing.
    EXPECT_EQ(BankPasswordDigest(std::u16string(40, u'x')), BankPasswordDigest(std::u16string(31, u'x')));
}

// Each case reopens the cheque and then overrides its fields. Ids that differ, are 0 or aren't
// numbers are refused first; amounts of 99 and 5001 fall outside 100..5000 ten-thousands.
TEST_F(BankWindows, ChequeChecksIdsAndAmountAndKeepsTheWindowOpenWhenRefused) {
    struct Case {
        const char16_t *amount, *id, *idAgain, *box;
    } cases[] = {
        {u"100", u"20003", u"20004", u"请正确输入用户id ！"},
        {u"100", u"0", u"0", u"请正确输入用户id ！"},
        {u"100", u"abc", u"abc", u"请正确输入用户id ！"},
        {u"99", u"20003", u"20003", u"支票最小面额限制在100万，最大面额限制在5000万，请重新输入！"},
        {u"5001", u"20003", u"20003", u"支票最小面额限制在100万，最大面额限制在5000万，请重新输入！"},
    };
    CWndCheque& cheque = bank().cheque();
    for (const Case& c : cases) {
        cheque.Open(20003, ToCodePage(u"小鱼儿"));
        cheque.amount = c.amount;
        cheque.recipientId = c.id;
        cheque.recipientIdAgain = c.idAgain;
        cheque.Send();
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
        EXPECT_TRUE(cheque.visible());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(BankWindows, ChequeIsGift250CountedInTenThousands) {
    // Turned on so that byte 30 of the packet must read 1.
    parts.userEnv.anonymity = true;
    CWndCheque& cheque = bank().cheque();
    // Both ends of the accepted range.
    for (std::uint32_t amount : {100u, 5000u}) {
        bank().OpenCheque(20003, ToCodePage(u"小鱼儿"));
        EXPECT_EQ(cheque.amount, u"100");
        EXPECT_EQ(cheque.recipientId, u"20003");
        EXPECT_EQ(cheque.recipientIdAgain, u"20003");
        cheque.amount = BankNumber(amount);
        cheque.Send();
        EXPECT_TRUE(Boxes().empty());
        EXPECT_FALSE(cheque.visible());
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        const Bytes& p = sent[0];
        // A 12-byte header plus a 152-byte body, so the fields below are offset from 12.
        ASSERT_EQ(p.size(), 12u + 152u);
        EXPECT_EQ(p[5], 20);
        EXPECT_EQ(At<std::uint32_t>(p, 12 + 0), 8001u);
        EXPECT_EQ(At<std::uint32_t>(p, 12 + 12), 10001u);
        EXPECT_EQ(At<std::uint32_t>(p, 12 + 16), 20003u);
        EXPECT_EQ(At<std::uint32_t>(p, 12 + 20), 250u);
        // The count goes out as typed, in ten-thousands, not multiplied out.
        EXPECT_EQ(At<std::uint32_t>(p, 12 + 24), amount);
        EXPECT_EQ(p[12 + 28], 2);
        EXPECT_EQ(p[12 + 30], 1);  // anonymity setting
        EXPECT_EQ(p[12 + 31], 1);  // always on the broadcast
        // Sender name at 44, then the recipient name at 76, each 32 bytes.
        EXPECT_EQ(ToWide(TextAt(p, 12 + 44, 32)), u"星河漫步");
        EXPECT_EQ(ToWide(TextAt(p, 12 + 76, 32)), u"小鱼儿");
    }
    // Another id typed in takes its own name from the user list.
    bank().OpenCheque(20003, ToCodePage(u"小鱼儿"));
    // Both id fields now name a user other than the one OpenCheque filled in, so the recipient
    // name is taken from the room's user list rather than the name passed to OpenCheque.
    cheque.recipientId = cheque.recipientIdAgain = u"20004";
    cheque.Send();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(At<std::uint32_t>(sent[0], 12 + 16), 20004u);
    EXPECT_EQ(ToWide(TextAt(sent[0], 12 + 76, 32)), u"月光宝盒");
}

}  // namespace
}  // namespace zv::testing
