// The typed template formatter against the C library's swprintf on the same
// chat-line head (slot 26 of the default textinfo.conf), same arguments.
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

#include "chat/text_format.h"

namespace {

// Nine conversions (six %s, three %d), matched in order by the nine arguments both loops pass.
constexpr const char16_t* kTemplate =
    u"%s%s<A class=blue href=\"vornid://%d\">%s</A><FONT style=\"COLOR:#999;FONT-SIZE:11px\">(%d)</FONT> 对 "
    u"%s%s<A class=blue href=\"vornid://%d\">%s</A> 说：";

// Mean wall time per call in nanoseconds: the whole loop's elapsed time divided by n, so n must be
// above zero.
template <typename Fn>
double NanosPerCall(int n, Fn&& fn) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) fn(i);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / n;
}

}  // namespace

int main() {
    constexpr int kRuns = 300000;
    const std::u16string head = u"<IMG align=absbottom hspace=3 src=\"file:///opt/zorvik/Head/lv1552.png\" />";
    std::wstring wtemplate(kTemplate, kTemplate + std::char_traits<char16_t>::length(kTemplate));
    // In swprintf %s expects a narrow char string, so each %s becomes %ls for the wide arguments;
    // p skips the three inserted characters.
    for (std::size_t p = 0; (p = wtemplate.find(L"%s", p)) != std::wstring::npos; p += 3) wtemplate.replace(p, 2, L"%ls");
    const std::wstring whead(head.begin(), head.end());
    // Sums every result's length so both loops' output is used; only its last digit is printed.
    std::size_t sink = 0;

    const double ours = NanosPerCall(kRuns, [&](int i) {
        // The id changes with i, so each call formats different numbers.
        sink += zv::FormatText(kTemplate, {u"", head, 10086 + i, u"小明", 10086 + i, u"", u"", 0, u"大家"}).size();
    });
    wchar_t buf[1024];
    const double libc = NanosPerCall(kRuns, [&](int i) {
        sink += static_cast<std::size_t>(std::swprintf(buf, 1024, wtemplate.c_str(), L"", whead.c_str(), 10086 + i,
                                                       L"小明", 10086 + i, L"", L"", 0, L"大家"));
    });
    std::printf("FormatText   %8.1f ns per chat-line head\n", ours);
    std::printf("swprintf     %8.1f ns (reference)\n", libc);
    std::printf("ratio        %8.2f x swprintf   (%zu)\n", ours / libc, sink % 10);
    return 0;
}
