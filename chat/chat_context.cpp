/*
 * Supplies the system clock behind IChatClock and the helper that writes one system line into the
 * private chat view.
 */
#include "chat/chat_context.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/code_page.h"

namespace zv {

std::int64_t SystemChatClock::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::u16string SystemChatClock::TimeStamp() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    char buf[16];
    // "HH:MM:SS" takes 8 characters plus the terminator, well inside the 16-byte buffer.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return Utf8ToWide(buf);
}

void ShowSystemLine(const ChatContext& c, std::u16string_view message) {
    c.output.AppendLine(kLineChat, c.texts.Format(8, {c.folder, message}), ChatView::kPrivate);
}

}  // namespace zv
