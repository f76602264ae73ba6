// Gift records from the room server into the spending detail: each input is a
// run of records (the own user made sender or recipient of some), read into
// the history with a time from the input, then both detail lists are built
// with names and counts read as they come.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "gift/bank/gift_history.h"
#include "gift/bank/wnd_detail.h"
#include "room/room_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv;
    constexpr std::uint32_t kOwnId = 10001;
    RoomUser own;
    own.userId = kOwnId;
    GiftHistory history;
    for (std::size_t at = 0; at < size;) {
        std::uint8_t record[sizeof(GiftRecord) + 8] = {};
        const std::size_t take = std::min(sizeof record, size - at);
        std::memcpy(record, data + at, take);
        at += take;
        // The low bits of the first byte put the own id on one side or both.
        if (record[0] & 1) std::memcpy(record + offsetof(GiftRecord, senderId), &kOwnId, 4);
        if (record[0] & 2) std::memcpy(record + offsetof(GiftRecord, targetId), &kOwnId, 4);
        std::int64_t when;
        std::memcpy(&when, record + sizeof(GiftRecord), sizeof when);
        if (auto entry = ReadGiftHistoryEntry(record, take < sizeof(GiftRecord) ? take : sizeof(GiftRecord), kOwnId,
                                              static_cast<std::time_t>(when)))
            history.Add(std::move(*entry));
    }
    CWndDetail detail(history, own);
    detail.SetGiftNames([](std::uint32_t id) -> std::optional<std::u16string> {
        if (id % 3 == 0) return std::nullopt;
        return u"礼物";
    });
    detail.Open();
    return 0;
}
