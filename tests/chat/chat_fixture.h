/*
 * Fakes for every interface the chat pieces use. The clock's time is a plain field the test moves,
 * the output records each appended line with its view and kind, and the room's users, rights,
 * flags and coins are plain fields while every request sent is pushed into vectors. ChatWorld owns
 * one of each, loads its text and level tables from literal data, and builds one ChatContext over
 * them. Test fixtures inherit ChatWorld, build renderers, senders and windows on its context and
 * room, then read back output.lines and room.sent.
 */
#pragma once
// A room for the chat rules: users, rights and switches set by the test, the
// requests sent and the lines shown recorded, and a clock the test moves.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chat/chat_context.h"
#include "chat/chat_room.h"
#include "platform/code_page.h"

namespace zv::test {

// now starts at a fixed value that tests add to or subtract from to pass speed limits. TimeStamp
// is constant, so every expected line ends in "(12:34:56)".
struct FakeClock final : IChatClock {
    std::int64_t now = 1'700'000'000;
    std::int64_t Now() const override { return now; }
    std::u16string TimeStamp() const override { return u"12:34:56"; }
};

struct ShownLine {
    int kind;
    std::u16string html;
    int view;  // 1 public, 2 private, 3 broadcast
};

// AppendBroadcast has no view argument; it is stored as view 3 with kLineChat. FlashWindow only
// counts calls.
struct RecordingOutput final : IChatOutput {
    std::vector<ShownLine> lines;
    int flashes = 0;
    void AppendLine(int kind, const std::u16string& html, ChatView view) override {
        lines.push_back({kind, html, static_cast<int>(view)});
    }
    void AppendBroadcast(const std::u16string& html) override { lines.push_back({kLineChat, html, 3}); }
    void FlashWindow() override { ++flashes; }
};

// Rights start with chat and whisper only. Tests insert or erase actions in rights to make a check
// pass or fail.
struct FakeRoom final : IChatRoom {
    std::uint32_t roomId = 501;
    std::uint32_t roomFlags = 0;
    ChatUser own{.id = 1000, .level = 272, .nickname = "me"};
    std::map<std::uint32_t, ChatUser> users;
    std::set<int> rights{kActChat, kActWhisper};
    std::set<std::uint32_t> seeThrough;  // invisible users the own user sees
    bool holdsRoomRank = false;
    std::uint32_t coins = 100;

    std::vector<ChatMessage> sent;
    std::vector<std::uint32_t> colourBars;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> seals;

    // The own user is also kept in users, so FindUser and Users see it like any other member.
    FakeRoom() { users[own.id] = own; }
    void SetOwn(ChatUser u) {
        // The old id is erased first, so giving the own user a new id does not leave a stale entry
        // behind.
        users.erase(own.id);
        own = u;
        users[own.id] = own;
    }
    ChatUser& Add(std::uint32_t id, const char* nickname, std::uint32_t level = 272) {
        // The nickname goes from UTF-8 through wide text to the code page, the form in which names
        // arrive. Adding an existing id replaces that user.
        return users[id] = ChatUser{.id = id, .level = level, .nickname = ToCodePage(Utf8ToWide(nickname))};
    }

    std::uint32_t RoomId() const override { return roomId; }
    std::u16string RoomName() const override { return u"测试房间"; }
    std::uint32_t RoomFlags() const override { return roomFlags; }
    const ChatUser& Own() const override { return own; }
    std::optional<ChatUser> FindUser(std::uint32_t id) const override {
        const auto it = users.find(id);
        return it == users.end() ? std::nullopt : std::optional<ChatUser>(it->second);
    }
    std::vector<ChatUser> Users() const override {
        std::vector<ChatUser> all;
        for (const auto& [id, u] : users) all.push_back(u);
        return all;
    }
    bool OwnHasPrivilege(int action) const override { return rights.contains(action); }
    // The action is ignored. Privilege over a user is granted only when its id is in seeThrough.
    bool OwnHasPrivilegeOver(int, std::uint32_t id) const override { return seeThrough.contains(id); }
    bool OwnHoldsRoomRank() const override { return holdsRoomRank; }
    std::uint32_t OwnCoins() const override { return coins; }
    void SendChatMessage(const ChatMessage& m) override { sent.push_back(m); }
    void SendColourBarRequest(std::uint32_t target) override { colourBars.push_back(target); }
    void SendSeal(std::uint32_t id, std::uint16_t n) override { seals.push_back({id, n}); }
    // Unknown ids are ignored, so a seal for a user who left changes nothing.
    void SetUserSeal(std::uint32_t id, std::uint32_t n, std::uint32_t expiry) override {
        if (auto it = users.find(id); it != users.end()) {
            it->second.sealId = n;
            it->second.sealExpiry = expiry;
        }
    }
};

// Templates that show their arguments, so tests read which slot was used with what.
inline constexpr char16_t kTestTemplates[] =
    u"8\n[sys %s|%s]\n"
    u"21\n[ann %s|%s|%s|%d]\n"
    u"26\n[say %s|%s|%d|%s|%d|%s|%s|%d|%s]\n"
    u"29\n[seal %s|%s|%d|%s|%s]\n"
    u"30\n[bc %s|%s|%s|%d|%s|%d|%s]\n"
    u"40\n[vip %s|%s|%d]\n"
    u"42\n[thanks %d|%s|%d|%d|%s]\n"
    u"43\n[wait %d]\n"
    u"45\n[notice %s|%s]\n"
    u"47\n[whisper %s|%s|%d|%s|%d|%s|%s|%d|%s|%s]\n"
    u"49\n[speaker %s|%s|%s|%s|%d|%s|%d|%s]\n"
    u"50\n[event %s|%s]\n"
    u"156\n[bar0 $$--apppath--$$]\n"
    u"165\n[bar9]\n";

// Everything a chat piece needs, with the test's own tables.
struct ChatWorld {
    CTextInfoMgr texts;
    LevelTable levels;
    UserEnv env;
    FakeClock clock;
    RecordingOutput output;
    FakeRoom room;
    ChatContext context{texts, levels, PlatformRegistry::Get(), 0, env, u"/zv", clock, output};

    ChatWorld() {
        // Each template is a number line followed by its template line. The templates print their
        // arguments separated by "|", so expectations show which slot got which value.
        texts.LoadText(kTestTemplates);
        // Two semicolon-separated level rows: 272 with vip.png and vip2.png, and -203 with
        // owner.png. Levels without a row, such as 300, give no head picture.
        levels.LoadText(ToCodePage(u"1;272;VIP;vip.png;vip2.png;;1;0\n1;-203;房主;owner.png;owner2.png;;1;0\n"), {});
    }
    std::vector<std::u16string> Shown(int view) const {
        std::vector<std::u16string> out;
        for (const auto& l : output.lines)
            if (l.view == view) out.push_back(l.html);
        return out;
    }
    // Returns an empty string when nothing was shown, so comparisons fail readably instead of
    // reading past the end.
    std::u16string LastLine() const { return output.lines.empty() ? u"" : output.lines.back().html; }
};

}  // namespace zv::test
