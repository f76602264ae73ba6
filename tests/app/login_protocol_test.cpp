// Byte layout of both LoginRequest forms, the replies through the handler,
// and the update-level arithmetic.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "app/current_user.h"
#include "app/login_messages.h"
#include "app/login_protocol.h"
#include "app/login_svr_client_handler.h"
#include "net/caccclient_socket.h"
#include "net/wire_constants.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

constexpr char kMac[] = "0A-1B-2C-3D-4E-5F";

std::string Bytes(const LoginRequest& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// Independent reading of the scramble chain: p[i] = c[i] ^ c[i-1], p[0] = c[0] ^ seed.
std::string Unscrambled(const char (&field)[32]) {
    std::string plain(32, '\0');
    std::uint8_t prev = kScrambleSeed;
    for (int i = 0; i < 32; ++i) {
        // Example: if field[0] is seed ^ 's', plain[0] is 's'. field[1] is then XORed with
        // field[0], not with 's', because prev keeps the scrambled byte.
        plain[i] = char(std::uint8_t(field[i]) ^ prev);
        prev = std::uint8_t(field[i]);
    }
    return plain;
}

// Checks what the account and guest forms share: the header, the zero bytes at 16..21, byte 23 set
// to 1, the zero last bytes of both 20-byte text fields, and the CRC.
void ExpectCommonLayout(const LoginRequest& r, std::uint32_t tick) {
    const std::string b = Bytes(r);
    EXPECT_EQ(r.header.length, 104);
    EXPECT_EQ(r.header.flags, 0x01);
    EXPECT_EQ(r.header.type, 1);
    EXPECT_EQ(r.header.subType, 0);
    EXPECT_EQ(r.header.itemCount, 0);
    EXPECT_EQ(r.header.tickCount, tick);
    EXPECT_EQ(b.substr(16, 6), std::string(6, '\0'));
    EXPECT_EQ(std::uint8_t(b[23]), 1);
    // Bytes 75 and 95 end the fields that start at 56 and 76, so each field stays terminated
    // whatever text went in.
    EXPECT_EQ(b[75], '\0');
    EXPECT_EQ(b[95], '\0');
    EXPECT_EQ(b.substr(96, 4), std::string(4, '\0'));
    // The CRC runs over bytes 0..99, starting from kPacketCrcStart. Bytes 96..99 are checked as
    // zero above, so they enter it as zeros.
    const auto crc = std::uint32_t(crc32(kPacketCrcStart, reinterpret_cast<const Bytef*>(b.data()), 100));
    EXPECT_EQ(r.packetCrc, crc);
}

TEST(LoginRequest, AccountFormByteForByte) {
    const auto r = BuildAccountLoginRequest(0x11223344, AccountNumberFromText("12345abc"), "secret", kMac,
                                            "  WD-123");
    ExpectCommonLayout(r, 0x11223344);
    const std::string b = Bytes(r);
    EXPECT_EQ(b.substr(12, 4), std::string("\x39\x30\x00\x00", 4));  // 12345 little-endian
    EXPECT_EQ(b[22], 0);
    // A zero plain byte scrambles to the previous scrambled byte, which is why the tail after
    // "secret" repeats byte 5.
    EXPECT_EQ(Unscrambled(r.password), std::string("secret") + std::string(26, '\0'));
    // The zero tail repeats the last scrambled text byte.
    for (int i = 6; i < 32; ++i) EXPECT_EQ(r.password[i], r.password[5]);
    EXPECT_EQ(b.substr(56, 20), std::string(kMac) + std::string(3, '\0'));
    EXPECT_EQ(b.substr(76, 20), std::string("WD-123") + std::string(14, '\0'));
}

TEST(LoginRequest, GuestFormHasZeroAccountAndUnscrambledZeroPassword) {
    const auto r = BuildGuestLoginRequest(7, kMac, "");
    ExpectCommonLayout(r, 7);
    const std::string b = Bytes(r);
    EXPECT_EQ(r.account, 0u);
    EXPECT_EQ(b[22], 1);
    // The guest password is raw zeros, not the scramble of zeros, which would start with the seed.
    EXPECT_EQ(b.substr(24, 32), std::string(32, '\0'));
    EXPECT_EQ(b.substr(76, 20), std::string(20, '\0'));
}

TEST(LoginRequest, PasswordIsCutToThirtyBytesAndApostrophesBecomeGraves) {
    // In the last case, 29 'a' plus "'z" makes 31 bytes. Cutting to 30 keeps the apostrophe and
    // drops 'z', and the apostrophe still becomes a grave.
    struct Case {
        std::string typed, sent;
    } cases[] = {
        {std::string(31, 'x'), std::string(30, 'x')},
        {"it's", "it`s"},
        {"''", "``"},
        {std::string(29, 'a') + "'z", std::string(29, 'a') + "`"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoginPasswordText(c.typed), c.sent);
        const auto r = BuildAccountLoginRequest(0, 1, c.typed, kMac, "");
        EXPECT_EQ(Unscrambled(r.password), c.sent + std::string(32 - c.sent.size(), '\0')) << c.typed;
    }
}

TEST(LoginRequest, AccountTextReadAsLeadingDigits) {
    struct Case {
        const char* text;
        std::uint32_t number;
    } cases[] = {{"12345abc", 12345}, {"abc123", 0}, {"", 0}, {"007", 7}, {"4294967295", 4294967295u},
                 {"99999999999", 4294967295u}, {" 12", 0}};
    // Only leading digits count, so a leading blank gives 0, and anything past 4294967295 stops at
    // that maximum.
    for (const auto& c : cases) EXPECT_EQ(AccountNumberFromText(c.text), c.number) << c.text;
}

TEST(LoginRequest, LongMacAndSerialStillEndInZero) {
    const std::string longText(40, 'Q');
    // The 40 'Q's are cut to 19 plus a terminator. The 25 blanks before SERIAL lose 19, which
    // leaves 6 blanks, 6 letters and 8 zeros.
    const auto r = BuildAccountLoginRequest(0, 1, "p", longText, std::string(25, ' ') + "SERIAL");
    const std::string b = Bytes(r);
    EXPECT_EQ(b.substr(56, 20), std::string(19, 'Q') + '\0');
    // Only 19 leading blanks are skipped; the rest of the text follows.
    EXPECT_EQ(b.substr(76, 20), std::string(6, ' ') + "SERIAL" + std::string(8, '\0'));
}

TEST(UpdateLevel, ComparesVersionsWithoutTheirZeroDots) {
    struct Case {
        const char* server;
        const char* local;
        int level;
    } cases[] = {
        {"0.0.1.26", "0.0.1.20", 6},   {"0.0.2.1", "0.0.1.20", 90}, {"0.0.1.26", "0.0.1.26", 0},
        {"0.0.1.39", "0.0.1.20", 19},  {"0.0.1.40", "0.0.1.20", 20}, {"0.0.1.20", "0.0.1.26", -6},
        {"0.0.1.26", "", 126},         {"0.0.1.26", "junk", 126},    {"0.0.1.26", "1e300", -1000000000},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateLevel(c.server, c.local), c.level) << c.server << " " << c.local;
    const std::uint8_t version[4] = {0, 0, 1, 26};
    // ClientVersionText joins the four bytes with dots.
    EXPECT_EQ(ClientVersionText(version), "0.0.1.26");
}

TEST(CurrentUser, NicknameAndSignatureStopBeforeTheirLastByte) {
    // A server that fills both fields to the brim still leaves them terminated.
    LoginResult result{};
    result.userId = 7;
    result.gender = 1;
    // Filling every byte leaves no terminator in the reply. The expected lengths, 31 and 63, are
    // one short of the full fields.
    std::memset(result.nickname, 'N', sizeof result.nickname);
    std::memset(result.signature, 'S', sizeof result.signature);
    CurrentUser user;
    user.coins = 99;  // reset before filling
    FillCurrentUser(user, result);
    EXPECT_EQ(user.userId, 7u);
    EXPECT_EQ(user.gender, 1);
    EXPECT_EQ(user.coins, 0u);
    EXPECT_EQ(user.nickname, std::string(31, 'N'));
    EXPECT_EQ(user.nicknameWide, std::u16string(31, u'N'));
    EXPECT_EQ(user.signature, std::string(63, 'S'));
}

// The handler posts heap copies to the login window; this window keeps them.
struct Receiver : IWindowProc {
    std::vector<unsigned> messages;
    LoginResult result{};
    LoginError error{};
    LResult OnMessage(unsigned msg, WParam, LParam lParam) override {
        messages.push_back(msg);
        if (msg == UM_LOGIN_OK) {
            // lParam points at the handler's heap copy, so the record is copied out before it is
            // freed.
            result = *reinterpret_cast<LoginResult*>(lParam);
            FreeLoginResult(lParam);
        } else if (msg == UM_LOGIN_FAILED) {
            error = *reinterpret_cast<LoginError*>(lParam);
            FreeLoginError(lParam);
        }
        return 0;
    }
};

// Members are built in declaration order: the socket and handler need the loop, the handler needs
// the socket, and the window needs the receiver it dispatches to.
struct HandlerFixture : ::testing::Test {
    TestLoop loop;
    CACCClientSocket socket{loop};
    CLoginSvrClientHandler handler{loop, socket};
    Receiver receiver;
    WindowId window = loop.CreateWindow(receiver);

    // Builds the 12-byte header by hand. Byte 0 holds an int32 length of 12 plus the payload plus
    // lengthDelta (148 for a 136-byte payload), byte 4 holds 1 and byte 5 the type. With run
    // false, posted messages stay queued.
    int Feed(std::uint8_t type, const std::string& payload, int lengthDelta = 0, bool run = true) {
        std::string packet(12, '\0');
        const std::int32_t length = std::int32_t(12 + payload.size()) + lengthDelta;
        std::memcpy(packet.data(), &length, 4);
        packet[4] = 1;
        packet[5] = char(type);
        packet += payload;
        const int rc = handler.OnPacket(reinterpret_cast<const std::uint8_t*>(packet.data()),
                                        int(packet.size()), socket);
        if (run) loop.RunPending();
        return rc;
    }
};

TEST_F(HandlerFixture, ResultAndErrorArriveAsCopies) {
    handler.SetLoginWindow(window);
    LoginResult sent{};
    sent.userId = 10001;
    sent.level = 3;
    sent.clientVersion[3] = 26;
    std::memcpy(sent.nickname, "nick", 4);
    EXPECT_EQ(Feed(2, std::string(reinterpret_cast<char*>(&sent), sizeof sent)), 0);
    EXPECT_EQ(receiver.result.userId, 10001u);
    EXPECT_EQ(receiver.result.clientVersion[3], 26);
    EXPECT_STREQ(receiver.result.nickname, "nick");

    // A new connection lets the handler take one more reply and posts UM_LOGIN_CONNECTED, which is
    // why that message shows in the expected list.
    handler.OnConnected();  // the next connection
    // The 128 'E's after the first two payload bytes land in message with no terminator.
    EXPECT_EQ(Feed(3, std::string("\x01\x00", 2) + std::string(128, 'E')), 0);
    EXPECT_EQ(std::string(receiver.error.message, 128), std::string(128, 'E'));
    EXPECT_EQ(receiver.messages, (std::vector<unsigned>{UM_LOGIN_OK, UM_LOGIN_CONNECTED, UM_LOGIN_FAILED}));
}

TEST_F(HandlerFixture, OneReplyPerConnectionAndItsEndQueuesBehindIt) {
    handler.SetLoginWindow(window);
    handler.OnConnected();
    // The first reply is accepted and stays queued; this second reply on the same connection is
    // dropped.
    EXPECT_EQ(Feed(3, std::string(130, 'a'), 0, false), 0);
    EXPECT_EQ(Feed(2, std::string(136, 'b'), 0, false), 0);  // dropped
    handler.OnClosed();
    EXPECT_EQ(receiver.messages, std::vector<unsigned>{UM_LOGIN_CONNECTED}) << "nothing overtakes the reply";
    loop.RunPending();
    EXPECT_EQ(receiver.messages, (std::vector<unsigned>{UM_LOGIN_CONNECTED, UM_LOGIN_FAILED, UM_LOGIN_CLOSED}));
    // Without a reply waiting the end is sent at once.
    handler.OnConnected();
    handler.OnReceiveError();
    EXPECT_EQ(receiver.messages.back(), UM_LOGIN_RECV_ERROR);
}

TEST_F(HandlerFixture, ShortPayloadIsCompletedWithZeros) {
    handler.SetLoginWindow(window);
    // Eight payload bytes fill userId and level, and everything after them is zero, as the
    // familyId and nickname checks show.
    EXPECT_EQ(Feed(2, std::string(8, '\x7F')), 0);
    ASSERT_EQ(receiver.messages.size(), 1u);
    EXPECT_EQ(receiver.result.userId, 0x7F7F7F7Fu);
    EXPECT_EQ(receiver.result.level, 0x7F7F7F7Fu);
    EXPECT_EQ(receiver.result.familyId, 0u);
    EXPECT_EQ(receiver.result.nickname[0], 0);
}

TEST_F(HandlerFixture, BadLengthsDropAndUnknownTypesAreIgnored) {
    handler.SetLoginWindow(window);
    // A header length one over or one under the real 148 bytes makes the packet fail.
    EXPECT_EQ(Feed(2, std::string(136, '\0'), +1), -1);
    EXPECT_EQ(Feed(2, std::string(136, '\0'), -1), -1);
    const std::uint8_t tiny[8] = {8, 0, 0, 0, 1, 2, 0, 0};
    EXPECT_EQ(handler.OnPacket(tiny, 8, socket), -1);
    EXPECT_EQ(Feed(99, std::string(20, '\0')), 0);
    EXPECT_TRUE(receiver.messages.empty());
}

TEST_F(HandlerFixture, NoWindowNoCopy) {
    // No login window: replies are discarded (the leak checker sees any copy).
    EXPECT_EQ(Feed(2, std::string(136, '\0')), 0);
    handler.SetLoginWindow(window);
    loop.DestroyWindow(window);
    EXPECT_EQ(Feed(3, std::string(130, '\0')), 0);
    EXPECT_TRUE(receiver.messages.empty());
}

}  // namespace
}  // namespace zv
