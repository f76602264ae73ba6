/*
 * Helpers of the room's state record: they build chat lines from text slots and the program
 * folder, compose the window caption, and pass change notices to whoever set onChanged. The user
 * list's own change callback is routed through Changed, so one observer hears both.
 */
#include "room/session/room_context.h"

#include <string>

#include "platform/code_page.h"
#include "chat/chat_html.h"

namespace zv {

RoomContext::RoomContext(const RoomEnv& environment)
    : env(environment), users(env.privileges, env.families), userList(users, env.levels, env.privileges) {
    userList.onChanged = [this] { Changed(); };
}

std::u16string RoomContext::Folder() const { return Utf8ToWide(env.config.programDirectory.generic_string()); }

void RoomContext::SystemLine(const std::u16string& text) { SlotLine(8, text); }

void RoomContext::SlotLine(int slot, const std::u16string& text) {
    // The slot's format receives the program folder and the escaped text, in that order.
    AppendPublic(env.texts.Format(slot, {Folder(), EscapeChatText(text)}));
}

void RoomContext::AppendPublic(const std::u16string& html) {
    // An empty result adds no line, so a format that yields nothing leaves the views untouched.
    if (!html.empty()) lines.Append({2, kPublicView, html});
}

EntryLineContext RoomContext::LineContext() const { return {env.levels, env.texts, Folder()}; }

void RoomContext::RenewCaption() {
    const RoomUser& me = users.Own();
    state.roomName = ToWide(info.roomName);
    state.caption = u"(" + Utf8ToWide(std::to_string(me.userId)) + u")" + me.nicknameWide + u" 欢迎来到【(" +
                    state.roomName + u")" + Utf8ToWide(std::to_string(info.roomId)) + u"】";
}

void RoomContext::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
