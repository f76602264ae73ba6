#include "chat/chat_output_view.h"

namespace zv {

const char16_t kChatStartPage[] =
    u"<style type=\"text/css\">\n"
    u"body{ margin:0px; padding:5px; overflow-x:hidden; background:#FAFAFA; font:14px 宋体,\"WenQuanYi Micro Hei\",sans-serif;}"
    u"font{ word-break:break-all; font-size:12px; table-layout:fixed; LINE-HEIGHT: 20px;font-family:宋体,\"WenQuanYi Micro Hei\",sans-serif; }\n"
    u".STYLE1{ word-wrap:break-word;}\n"
    u"a.green {color:green; text-decoration:underline}\na.green:hover { color:green; text-decoration:underline}\n"
    u"a.blue { color:#2289dd}\na.blue:hover{ color:#2289dd}\na.red { color:#DE00FF}\na.red:hover { color:#DE00FF}\n"
    u"a.rgb { color:#0072ff}\na.rgb:hover { color:#0072ff}\na:visited {color: #666;}\n"
    u"</style>";

void CChatOutputView::Append(const std::u16string& html) {
    if (fragments_ > kMaxFragments) Clear();
    if (document_) document_->Write(html);
    ++fragments_;
}

void CChatOutputView::Clear() {
    fragments_ = 0;
    if (document_) document_->Clear();
}

}  // namespace zv
