/*
 * Turns the room's gift history into the two detail lists each time the window opens, so the lists
 * are a snapshot taken at Open.
 */
#include "gift/bank/wnd_detail.h"

#include <cstdio>

#include "platform/code_page.h"

namespace zv {
namespace {

std::u16string Party(const std::string& name, std::uint32_t id) {
    // A party reads as the name followed by the id in brackets, e.g. "昵称(12345)".
    return ToWide(name) + u"(" + Utf8ToWide(std::to_string(id)) + u")";
}

std::u16string ClockTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[16];
    // Only the clock time is kept; the date is dropped.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return Utf8ToWide(text);
}

}  // namespace

void CWndDetail::Open() {
    Rebuild();
    visible_ = true;
    Changed();
}

void CWndDetail::Close() {
    visible_ = false;
    Changed();
}

void CWndDetail::Rebuild() {
    received_.DeleteAllItems();
    sent_.DeleteAllItems();
    for (const GiftHistoryEntry& e : history_.Entries()) {
        const std::optional<std::u16string> gift = names_ ? names_(e.giftId) : std::nullopt;
        // With no name function set, every entry is skipped.
        if (!gift) continue;
        // The count reads as the signed number the record's field holds.
        const std::u16string count = Utf8ToWide(std::to_string(static_cast<std::int32_t>(e.count)));
        if (e.recipientId == own_.userId) received_.AddRow({*gift, Party(e.senderName, e.senderId), count, ClockTime(e.time)});
        // Not else-if: a gift from the own user to the own user lands in both lists.
        if (e.senderId == own_.userId) sent_.AddRow({*gift, Party(e.recipientName, e.recipientId), count, ClockTime(e.time)});
    }
}

void CWndDetail::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
