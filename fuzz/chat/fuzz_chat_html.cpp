// Chat text from the network, as the views receive it: sanitised on its own
// and as a whole record through the line builders. The sanitiser's output may
// hold no markup but its own four tags, and sanitising it again changes nothing.
#include <cstdint>
#include <string_view>

#include "chat/chat_dispatch.h"
#include "chat/chat_html.h"
#include "chat/chat_renderer.h"
#include "chat/chat_sender.h"
#include "tests/chat/chat_fixture.h"

namespace {

bool OnlyOwnTags(std::u16string_view html) {
    for (auto at = html.find(u'<'); at != std::u16string_view::npos; at = html.find(u'<', at + 1)) {
        const auto rest = html.substr(at);
        bool known = false;
        for (std::u16string_view tag : {u"<b>", u"<u>", u"<i>", u"</b>", u"</u>", u"</i>", u"<FONT>", u"<FONT ",
                                        u"</FONT>"})
            known = known || rest.starts_with(tag);
        if (!known) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string shown = zv::SanitizeChatHtml(zv::ToWide(bytes));
    if (!OnlyOwnTags(shown) || zv::SanitizeChatHtml(shown) != shown) __builtin_trap();

    static zv::test::ChatWorld world;
    world.output.lines.clear();
    world.room.Add(7, "bob").sealId = size;
    zv::CChatRenderer renderer(world.context, world.room);
    zv::CChatSender sender(world.context, world.room, nullptr);
    zv::ChatMessage m;
    m.kind = size > 0 ? data[0] % 16 : 0;
    m.isPrivate = size > 1 && (data[1] & 1);
    m.senderId = size > 2 && (data[2] & 1) ? 7 : 9;
    m.targetId = size > 3 && (data[3] & 1) ? 1000 : 0;
    m.senderName = std::string(bytes.substr(0, 31));
    m.senderLevel = 272;
    m.text = std::string(bytes.substr(bytes.size() / 2));
    zv::DispatchChat(world.context, world.room, renderer, sender, m);
    return 0;
}
