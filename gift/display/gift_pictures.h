#pragma once
// The gift pictures of the program's items folder as HTML tags and file
// paths. Gift numbers from 10001 on use the picture of the number before.
#include <cstdint>
#include <ctime>
#include <string>

namespace zv {

std::u16string GiftChatPicture(std::u16string_view folder, std::uint32_t giftId);
std::u16string GiftTrackPicture(std::u16string_view folder, std::uint32_t giftId);
std::u16string GiftLargePicture(std::u16string_view folder, std::uint32_t giftId);
// Panel icon (items/N.bmp) and tooltip picture (items/N_1.gif) as plain paths.
std::u16string GiftIconPath(std::u16string_view folder, int giftId);
std::u16string GiftTooltipPath(std::u16string_view folder, int giftId);
// "%02d-%02d %02d:%02d" (month, day, hour, minute) of the local time.
std::u16string GiftTime(std::int64_t secondsSince1970);

}  // namespace zv
