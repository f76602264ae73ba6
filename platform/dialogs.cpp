/*
 * ScriptedDialogs answers each dialog from a queue the test fills and falls back to a fixed
 * default when that queue is empty, while recording what would have been shown. OpenUrlOrTell
 * works on any IDialogs and turns a failed browser start into a message box that carries the
 * address.
 */
#include "platform/dialogs.h"

namespace zv {
namespace {

// Takes the oldest scripted answer, or `fallback` when none is queued, so an unscripted dialog
// still gets a predictable answer.
template <typename T>
T TakeOr(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

}  // namespace

int ScriptedDialogs::MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                                unsigned flags) {
    shown.push_back({owner, text, caption, flags});
    // The test needs every MB_YESNO bit, so a yes/no box defaults to IDYES and an MB_OKCANCEL
    // (0x1) box falls to IDOK.
    return TakeOr(answers, (flags & MB_YESNO) == MB_YESNO ? int(IDYES) : int(IDOK));
}

std::optional<std::u16string> ScriptedDialogs::AskText(WindowId owner, const std::u16string& prompt,
                                                       const std::u16string& caption, bool) {
    // Prompts are logged like message boxes, with flags 0; the password flag is not recorded.
    shown.push_back({owner, prompt, caption, 0});
    return TakeOr(texts, std::optional<std::u16string>{});
}

std::optional<std::filesystem::path> ScriptedDialogs::OpenFile(WindowId, const std::u16string&,
                                                               const std::u16string&) {
    return TakeOr(files, std::optional<std::filesystem::path>{});
}

bool ScriptedDialogs::OpenUrl(const std::u16string& url) {
    opened.push_back(url);
    return browserStarts;
}

bool OpenUrlOrTell(IDialogs& dialogs, WindowId owner, const std::u16string& url) {
    if (dialogs.OpenUrl(url)) return true;
    // The box's own answer is ignored, and the call still reports false.
    dialogs.MessageBox(owner, u"无法打开浏览器，请手动访问以下地址：\n" + url, u"提示", MB_OK | MB_ICONINFORMATION);
    return false;
}

}  // namespace zv
