#pragma once
// The dice line: two faces that roll, then settle on the thrown numbers. Drawn
// with pictures of the deployment and a CSS animation, so nothing runs.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace zv {

// "left,right": two decimal numbers of at least 1, the comma not first.
std::optional<std::pair<int, int>> ParseDice(std::u16string_view text);

// The picture of one face, 1..6, under the program folder.
std::u16string DiceFacePicture(std::u16string_view folder, int face);

// The 200 x 100 box with both dice, then `lineText` and the time stamp, as one fragment.
std::u16string DiceHtml(std::u16string_view folder, int left, int right, std::u16string_view lineText,
                        std::u16string_view timeStamp);

}  // namespace zv
