/*
 * Implements a chat view on top of CHTMLWnd. Append converts each fragment to UTF-8 for Write and
 * counts it, and empties the document once the count has passed kMaxLines. OnBeforeNavigate hands
 * every navigation to onLink and reports it as handled. StartPage supplies the shared stylesheet,
 * recoloured for the broadcast view.
 */
#include "chat/chat_output_view.h"

#include "platform/code_page.h"

namespace zv {

const char16_t kChatStartPage[] =
    u"<HTML><HEAD>\n<style type=\"text/css\">\n"
    u"body{ margin:0px; padding:5px; overflow-x:hidden; background:#FAFAFA; font:14px 宋体,\"WenQuanYi Micro Hei\",sans-serif;}"
    u"font{ word-break:break-all; font-size:12px; table-layout:fixed; LINE-HEIGHT: 20px;font-family:宋体,\"WenQuanYi Micro Hei\",sans-serif; }\n"
    u".STYLE1{ word-wrap:break-word;}\n"
    u"a.green {color:green; text-decoration:underline}\na.green:hover { color:green; text-decoration:underline}\n"
    u"a.blue { color:#2289dd}\na.blue:hover{ color:#2289dd}\na.red { color:#DE00FF}\na.red:hover { color:#DE00FF}\n"
    u"a.rgb { color:#0072ff}\na.rgb:hover { color:#0072ff}\na:visited {color: #666;}\n"
    u"</style>\n</HEAD>\n<BODY style=\"MARGIN: 0px\" bgColor=#FAFAFA></BODY></HTML>";

void CChatOutputView::Append(const std::u16string& html) {
    // The check runs before the write, so the new fragment lands in the emptied document instead
    // of being cleared with the old ones.
    if (lineCount > kMaxLines) Clear();
    Write(WideToUtf8(html));
    ++lineCount;
}

bool CChatOutputView::OnBeforeNavigate(const std::u16string& url, const std::u16string&) {
    if (onLink) onLink(url);
    // True is returned whether or not onLink is set, so with no handler a click does nothing.
    return true;
}

std::string CChatOutputView::StartPage() {
    std::string page = WideToUtf8(kChatStartPage);
    // The broadcast view stands apart from the chat below it by a warmer paper.
    if (ControlId() == IDC_SMALL_SPEAKER_VIEW)
        for (auto at = page.find("#FAFAFA"); at != std::string::npos; at = page.find("#FAFAFA", at))
            page.replace(at, 7, "#FFF8EC");
    return page;
}

}  // namespace zv
