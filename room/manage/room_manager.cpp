/*
 * Runs the management commands on other room users. Each command rejects its own id, looks up the
 * target and checks the own user's privilege. Only then does it send one request through the room
 * handler and write a line saying so; a refusal writes a line and sends nothing. The announcing
 * events update the roles in the room's user table and call onRolesChanged or onOwnMute when set.
 * The order of checks decides which text shows when several fail.
 */
#include "room/manage/room_manager.h"

#include <algorithm>
#include <string>

#include "room/manage/list_operation.h"
#include "room/session/copy_read.h"
#include "room/user_list/privilege_check.h"
#include "room/user_list/room_roles.h"

namespace zv {
namespace {

// With eight-digit ids each entry costs 9 bytes, so 228 managers make 2052 bytes and count as
// full, unless the count limit is reached first.
constexpr std::size_t kMaxManagerText = 2047;  // the ids as "id," texts the server keeps

}  // namespace

void RoomManager::NoticeLine(const std::u16string& html) {
    room_.AppendPublic(room_.env.texts.Format(9, {room_.Folder(), html}));
}

// Over weighs the own user against the target; Holds looks at the own user's privilege alone.
bool RoomManager::Over(int action, const RoomUser& target) const {
    return HasPrivilegeOver(room_.env.privileges, action, &room_.users.Own(), &target);
}

bool RoomManager::Holds(int action) const { return HasPrivilege(room_.env.privileges, action, room_.users.Own()); }

void RoomManager::Send(std::uint32_t targetId, std::uint8_t action, std::uint8_t list, std::uint32_t channelId) {
    ListOperationRecord op = MakeListOperation(room_.info.roomId, OwnId(), targetId, action, list);
    op.channelId = channelId;
    room_.env.handler.SendListOperation(op);
}

void RoomManager::KickUser(std::uint32_t id) {
    // The own id is refused with a text before any lookup; an id not among the room's users is
    // ignored silently.
    if (id == OwnId()) return NoticeLine(u"不能自己踢自己，请重新用户对象。");
    const RoomUser* target = room_.users.Find(id);
    if (!target) return;
    if (!Over(kPrivKick, *target))
        return NoticeLine(u"只有管理员和房主才可以踢人，其余等级只能对违反规定的用户禁言。");
    room_.env.handler.SendRemoveUser(id);
    NoticeLine(u"踢人请求已发送，等待服务器处理。");
}

void RoomManager::MuteUser(std::uint32_t id, int on) {
    // Id 0 or the own id leave no target, and the call returns without a line.
    const RoomUser* target = id != 0 && id != OwnId() ? room_.users.Find(id) : nullptr;
    if (!target) return;
    // Any `on` other than 0 or 1 gets the same refusal line as a missing privilege.
    if ((on != 0 && on != 1) || !Over(kPrivMute, *target)) return room_.SystemLine(u"没有权限操作!");
    room_.env.handler.SendSetMute(room_.info.roomId, OwnId(), id, static_cast<std::uint16_t>(on));
    room_.SystemLine(on ? u"禁言请求已发送!" : u"解禁请求已发送!");
}

void RoomManager::AddToBlacklist(std::uint32_t id, BlacklistSource source) {
    const bool menu = source == BlacklistSource::kUserMenu;
    if (id == OwnId()) return NoticeLine(u"不能把自己加为黑名单用户。");
    if (id == 0) return;
    const RoomUser& own = room_.users.Own();
    const RoomRoles& roles = room_.users.roles;
    // An absent user is known by id only: staff levels, the owner and the deputies may.
    const bool allowed = room_.users.Find(id)
                             ? Holds(kPrivBlacklist)
                             : (own.level & kStaffBit) || own.userId == roles.ownerId ||
                                   own.userId == roles.deputyId1 || own.userId == roles.deputyId2;
    // Only the refusal and confirmation texts depend on the source; the request sent is the same.
    if (!allowed) {
        if (menu) return NoticeLine(u"对不起, 您没有添加黑名单的权限, 请查看权限说明。");
        return room_.SystemLine(u"没有权限!");
    }
    Send(id, kListAdd, kListBlacklist);
    if (menu) NoticeLine(u"增加黑名单请求已发送，等待服务器回应。");
    else room_.SystemLine(u"增加黑名单请求已发送!");
}

void RoomManager::RemoveFromBlacklist(std::uint32_t id) {
    if (id == 0 || id == OwnId()) return;
    if (!Holds(kPrivBlacklist)) return room_.SystemLine(u"没有权限!");
    Send(id, kListRemove, kListBlacklist);
    room_.SystemLine(u"删除黑名单请求已发送!");
}

bool RoomManager::ManagerListFull() const {
    const auto& ids = room_.users.roles.managerIds;
    // Either limit makes the list full: the count of ids, or the length of their decimal texts
    // with a comma each.
    if (ids.size() >= RoomRoles::kMaxManagerIds) return true;
    std::size_t text = 0;
    for (std::uint32_t id : ids) text += std::to_string(id).size() + 1;
    return text > kMaxManagerText;
}

void RoomManager::AddManager(std::uint32_t id) {
    if (id == OwnId()) return NoticeLine(u"不能把自己加为管理。");
    const RoomUser* target = room_.users.Find(id);
    if (!target) return;
    // Guests (level 0) are refused before the size check, and a full list is reported even for a
    // target that already manages.
    if (target->level == 0) return NoticeLine(u"游客不能被加为管理员。");
    if (ManagerListFull()) return room_.SystemLine(u"管理员数量已达到上限, 不能再添加管理员了!");
    if (target->roomRole == kManager) return room_.SystemLine(u"对方已经是房间管理员!");
    if (!Holds(kPrivManagers)) return NoticeLine(u"只有管理员或房主可以加管理 。");
    // Manager changes carry the target's channel; the other list operations send channel 0.
    Send(id, kListAdd, kListManagers, target->channelId);
    NoticeLine(u"增加管理请求已发送，等待服务器回应。");
}

void RoomManager::RemoveManager(std::uint32_t id) {
    if (id == OwnId()) return NoticeLine(u"不能把自己从管理中删除。");
    const RoomUser* target = room_.users.Find(id);
    if (!target) return;
    if (target->roomRole != kManager) return NoticeLine(u"对方不是房间管理员!");
    if (!Holds(kPrivManagers)) return NoticeLine(u"只有管理员或房主可以删除管理 。");
    Send(id, kListRemove, kListManagers, target->channelId);
    NoticeLine(u"删除管理请求已发送，等待服务器回应。");
}

void RoomManager::AddTempManager(std::uint32_t id) {
    // The privilege is checked before the target is looked up, so an absent target still gets the
    // refusal.
    if (id == 0 || id == OwnId()) return;
    if (!Holds(kPrivTempManagers)) return room_.SystemLine(u"没有权限!");
    const RoomUser* target = room_.users.Find(id);
    if (!target) return;
    // Only a user without any room role can become a temporary manager.
    if (target->roomRole != kNoRole) return room_.SystemLine(u"对方已经是房间管理员,不能加为临管!");
    Send(id, kListAdd, kListTempManagers);
    room_.SystemLine(u"增加临管请求发送!");
}

void RoomManager::RemoveTempManager(std::uint32_t id) {
    if (id == 0 || id == OwnId()) return;
    if (!Holds(kPrivTempManagers)) return NoticeLine(u"对不起,没有权限!");
    const RoomUser* target = room_.users.Find(id);
    if (!target) return;
    if (target->roomRole != kTempManager) return room_.SystemLine(u"对方不是临管!");
    Send(id, kListRemove, kListTempManagers);
    room_.SystemLine(u"删除临管!");
}

void RoomManager::ChangeRole(RoomUser* target, std::uint32_t role) {
    // The target is null when the announced user is not in the room; the hook runs anyway.
    if (target) {
        target->roomRole = role;
        // His rows move in or out of the management tab; nobody else's change.
        room_.userList.ListUser(*target);
    }
    if (onRolesChanged) onRolesChanged();
}

void RoomManager::OnListChanged(const ListOperationRecord& op) {
    // Any action other than kListAdd is taken as a removal.
    const bool add = op.action == kListAdd;
    RoomUser* target = room_.users.Find(op.targetId);
    const auto line = [&](const char16_t* what) {
        room_.AppendPublic(room_.env.texts.Format(12, {op.targetId, what, op.operatorId}));
    };
    switch (op.list) {
        case kListBlacklist:
            line(add ? u"由于违反了本房间规定被关进了禁闭室,请大家引以为戒！"
                     : u"由于表现良好被从禁闭室中拎出,请继续遵守房间制度！");
            break;
        case kListManagers: {
            auto& ids = room_.users.roles.managerIds;
            // Erasing first keeps each id once; an add past kMaxManagerIds is left out of the
            // list, though the role still changes.
            ids.erase(std::remove(ids.begin(), ids.end(), op.targetId), ids.end());
            if (add && ids.size() < RoomRoles::kMaxManagerIds) ids.push_back(op.targetId);
            line(add ? u"被提升为房间管理！" : u"被取消房间管理！");
            ChangeRole(target, add ? kManager : kNoRole);
            break;
        }
        case kListTempManagers:
            // The flag is how the server marks temporary managers: later role
            // computations must agree with this change.
            if (target) target->userFlags = add ? target->userFlags | kTempManagerFlag : target->userFlags & ~kTempManagerFlag;
            line(add ? u"被提升为房间临时管理！" : u"被取消房间临时管理！");
            ChangeRole(target, add ? kTempManager : kNoRole);
            break;
        // Channel operations and unknown lists change nothing here.
        default: break;
    }
}

void RoomManager::OnMute(const std::uint8_t* copy) {
    const auto operatorId = CopyAt<std::uint32_t>(copy, 4);
    const auto targetId = CopyAt<std::uint32_t>(copy, 8);
    const bool muted = CopyAt<std::uint32_t>(copy, 12) != 0;
    // Only a change to the own user reaches onOwnMute; the public line is written for every
    // target.
    if (targetId == OwnId() && onOwnMute) onOwnMute(muted);
    room_.AppendPublic(
        room_.env.texts.Format(12, {targetId, muted ? u"被禁言5分钟!" : u"被解除了禁言!", operatorId}));
}

}  // namespace zv
