/*
 * Maps each (action, list) pair of a list operation to the privilege it needs, and builds the
 * records those operations send, zero-filled apart from the fields set.
 */
#include "room/manage/list_operation.h"

#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

// Adding to and removing from one list need the same privilege; the three channel lists pair only
// with action kListChannel, and all of them need kPrivManagers.
constexpr ListOperationRule kRules[] = {
    {kListAdd, kListManagers, kPrivManagers},
    {kListRemove, kListManagers, kPrivManagers},
    {kListAdd, kListTempManagers, kPrivTempManagers},
    {kListRemove, kListTempManagers, kPrivTempManagers},
    {kListAdd, kListBlacklist, kPrivBlacklist},
    {kListRemove, kListBlacklist, kPrivBlacklist},
    {kListChannel, kListAddChannel, kPrivManagers},
    {kListChannel, kListDeleteChannel, kPrivManagers},
    {kListChannel, kListRenameChannel, kPrivManagers},
};

}  // namespace

std::optional<ListOperationRule> FindListOperation(std::uint8_t action, std::uint8_t list) {
    // The first match wins; for example (kListAdd, kListAddChannel) finds nothing, because channel
    // lists go with kListChannel.
    for (const ListOperationRule& rule : kRules)
        if (rule.action == action && rule.list == list) return rule;
    return std::nullopt;
}

ListOperationRecord MakeListOperation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId,
                                      std::uint8_t action, std::uint8_t list) {
    ListOperationRecord op{};
    op.roomId = roomId;
    op.operatorId = ownId;
    op.targetId = targetId;
    op.action = action;
    op.list = list;
    return op;
}

ListOperationRecord MakeChannelOperation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t channelId,
                                         std::uint8_t list, std::string_view name, std::string_view password,
                                         std::uint8_t iconKind) {
    // For channel operations the channel id travels in the target field.
    ListOperationRecord op = MakeListOperation(roomId, ownId, channelId, kListChannel, list);
    SetField(op.channelName, sizeof op.channelName, name);
    SetField(op.channelPassword, sizeof op.channelPassword, password);
    op.iconKind = iconKind;
    return op;
}

}  // namespace zv
