#pragma once
// The sixteen name colours a user may pick; the value is what travels as vestColor.
#include <array>
#include <cstdint>

namespace zv {

struct VestColour {
    const char16_t* name;
    std::uint32_t value;
};

inline constexpr std::array<VestColour, 16> VestColourTable{{
    {u"黑色沉静", 0x000000}, {u"蓝色开朗", 0xFF0000}, {u"桃色浪漫", 0xFF00FF}, {u"绿色青春", 0x009900},
    {u"青色清爽", 0x009999}, {u"紫色拘谨", 0x990099}, {u"暗夜兴奋", 0x990000}, {u"深蓝忧郁", 0x000099},
    {u"卡其制服", 0x999900}, {u"镏金岁月", 0xFF9900}, {u"湖波荡漾", 0x0099FF}, {u"发亮蓝紫", 0x9900FF},
    {u"爱的暗示", 0xFF0099}, {u"墨绿深沉", 0x006600}, {u"灰色轨迹", 0x333333}, {u"伦敦灰雾", 0x999999},
}};

// The entry whose value is `vestColor`, else 0.
inline int VestColourIndex(std::uint32_t vestColor) {
    for (std::size_t i = 0; i < VestColourTable.size(); ++i) {
        if (VestColourTable[i].value == vestColor) return static_cast<int>(i);
    }
    return 0;
}

}  // namespace zv
