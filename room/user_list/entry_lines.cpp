/*
 * Builds the chat lines announcing users. A level-table row is chosen from the title bits or the
 * level, and a numbered text template is filled with the folder, row fields, user id and escaped
 * nickname. GroupOf puts titled users and certain levels into two groups that get the richer group
 * templates; other users get a plain line only in the entering form.
 */
#include "room/user_list/entry_lines.h"

#include "platform/code_page.h"
#include "chat/chat_html.h"

namespace zv {
namespace {

enum class Group { kNone, kM, kP };

std::int64_t Id(const RoomUser& u) { return static_cast<std::int64_t>(u.userId); }

std::u16string Number(std::uint32_t n) { return Utf8ToWide(std::to_string(n)); }


// Titles make group P; levels 272 to 1296 count as group M only while entering, so at list
// completion they get no line.
Group GroupOf(const RoomUser& u, LevelLineForm form) {
    if (u.Has(kLordTitle | kPartnerTitle)) return Group::kP;
    switch (u.level) {
        case 1552: return Group::kM;
        case 272:
        case 528:
        case 784:
        case 1040:
        case 1296: return form == LevelLineForm::kEntering ? Group::kM : Group::kNone;
        case 1088:
        case 1344:
        case 1600:
        case 1856:
        case 2112:
        case 2368: return Group::kP;
        default: return Group::kNone;
    }
}

std::u16string GroupLine(const EntryLineContext& c, const RoomUser& u, const LevelRow& row, Group group) {
    const std::u16string& f = c.folder;
    const std::int64_t id = Id(u);
    // Without announce text the plain group template is used: slot 52 for group M, slot 33 for
    // group P.
    if (row.announceText.empty())
        return c.texts.Format(group == Group::kM ? 52 : 33, {f, row.icon1, row.name, id, EscapeChatText(u.nicknameWide), id, id});
    // Titled users with announce text get slot 46; others get slot 36.
    if (u.Has(kLordTitle | kPartnerTitle))
        return c.texts.Format(46, {f, f, row.announceText, row.name, id, EscapeChatText(u.nicknameWide), id, id});
    return c.texts.Format(36, {f, row.announceText, f, row.icon1, row.name, id, EscapeChatText(u.nicknameWide), id, id});
}

}  // namespace

std::vector<std::u16string> AttributeLines(const EntryLineContext& c, const RoomUser& user) {
    std::vector<std::u16string> lines;
    for (int bit = 0; bit <= 24; ++bit) {
        // The jump skips bits 9 to 15; bits 0 to 8 map to rows -30 to -38 and bits 16 to 24 to
        // rows -50 to -58, so bit 17 gives row -51.
        if (bit == 9) bit = 16;
        if (!(user.userFlags & (1u << bit))) continue;
        const std::int32_t rowId = bit < 9 ? -30 - bit : -50 - (bit - 16);
        if (const LevelRow* row = c.levels.Find(rowId))
            lines.push_back(
                c.texts.Format(35, {c.folder, c.folder, row->announceText, row->name, Id(user), EscapeChatText(user.nicknameWide)}));
    }
    return lines;
}

std::u16string LevelLine(const EntryLineContext& c, const RoomUser& user, LevelLineForm form) {
    // Titles replace the level as the row key; a user with both titles gets the lord row.
    const std::int32_t rowId = user.Has(kLordTitle)      ? -205
                               : user.Has(kPartnerTitle) ? -206
                                                         : static_cast<std::int32_t>(user.level);
    const LevelRow* row = c.levels.Find(rowId);
    // No row for the key means no line at all, whatever the group.
    if (!row) return {};
    const Group group = GroupOf(user, form);
    if (group != Group::kNone) return GroupLine(c, user, *row, group);
    if (form == LevelLineForm::kListComplete) return {};
    return c.texts.Format(24, {c.folder, row->icon1, Id(user), EscapeChatText(user.nicknameWide)});
}

std::u16string LeftLine(const EntryLineContext& c, const RoomUser& user) {
    // Unlike LevelLine, titles are ignored here: the row comes from the level alone.
    const LevelRow* row = c.levels.Find(static_cast<std::int32_t>(user.level));
    if (!row) return {};
    return c.texts.Format(25, {c.folder, row->icon1, EscapeChatText(user.nicknameWide)});
}

std::u16string KickedLine(const EntryLineContext& c, const RoomUser& user, const RoomUser* kicker,
                          std::uint32_t kickerId) {
    std::u16string text = EscapeChatText(user.nicknameWide) + u"(" + Number(user.userId) + u") 被 ";
    // An unlisted kicker shows only as his id in brackets.
    if (kicker) text += EscapeChatText(kicker->nicknameWide);
    text += u"(" + Number(kickerId) + u") 踢出房间";
    return c.texts.Format(8, {c.folder, text});
}

}  // namespace zv
