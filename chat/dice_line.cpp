/*
 * Parses a "left,right" dice text and builds the HTML fragment that animates two dice. Each die is
 * a tumbling box holding a strip of faces that flickers and then hides, after which the picture of
 * the thrown face fades in on top. All timing is CSS keyframes defined once in DiceHtml's style
 * block, and the die boxes depend on those keyframe names.
 */
#include "chat/dice_line.h"

#include "platform/code_page.h"

namespace zv {
namespace {

std::optional<int> ReadNumber(std::u16string_view s) {
    // Nine digits at most keeps the value below 1,000,000,000, so it always fits an int; signs,
    // blanks and empty parts are refused.
    if (s.empty() || s.size() > 9) return std::nullopt;
    int v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// std::to_string gives ASCII digits, which read the same as UTF-8.
std::u16string Number(int v) { return Utf8ToWide(std::to_string(v)); }

// One die: a strip of the six faces flicking by while it tumbles in, then
// the thrown face on top of it.
std::u16string Die(std::u16string_view folder, int face, int left, int delayMs) {
    // The 56 px box is the size of one face in the strip and of the face picture.
    const std::u16string box = u"position:absolute;top:22px;left:" + Number(left) + u"px;width:56px;height:56px;";
    // The flick runs six steps in 0.22 s five times, 1.1 s in all, matching the tumble; at 1.1 s
    // the strip is hidden and the face picture starts to fade in.
    return u"<SPAN style=\"" + box + u"animation:zvDiceTumble 1.1s ease-out " + Number(delayMs) +
           u"ms both\"><SPAN style=\"position:absolute;left:0;top:0;width:56px;height:56px;background:url('file://" +
           std::u16string(folder) + u"/items/dice/roll.png');animation:zvDiceFlick .22s steps(6) 0s 5,"
           u"zvDiceHide 0s 1.1s forwards\"></SPAN><IMG width=56 height=56 style=\"position:absolute;left:0;top:0;"
           u"opacity:0;animation:zvDiceShow .15s 1.1s forwards\" src=\"" +
           DiceFacePicture(folder, face) + u"\"></SPAN>";
}

}  // namespace

std::optional<std::pair<int, int>> ParseDice(std::u16string_view text) {
    const auto comma = text.find(u',');
    // A leading comma or none at all fails; "3,5,6" fails later, since "5,6" is not a number.
    if (comma == 0 || comma == std::u16string_view::npos) return std::nullopt;
    const auto left = ReadNumber(text.substr(0, comma));
    const auto right = ReadNumber(text.substr(comma + 1));
    // Zero is refused, so faces start at 1; there is no upper bound here.
    if (!left || !right || *left < 1 || *right < 1) return std::nullopt;
    return std::pair(*left, *right);
}

std::u16string DiceFacePicture(std::u16string_view folder, int face) {
    return u"file://" + std::u16string(folder) + u"/items/dice/" + Number(face) + u".png";
}

std::u16string DiceHtml(std::u16string_view folder, int left, int right, std::u16string_view lineText,
                        std::u16string_view timeStamp) {
    // Faces beyond six (a peer may send any number) show the nearest face; the text keeps the sum.
    const auto face = [](int n) { return n > 6 ? 6 : n; };
    // Slide the 336 px strip (six 56 px faces) left; the second die sits at 110 px against the
    // first's 34 px and starts 90 ms later.
    return u"<DIV align=\"left\"><STYLE>"
           u"@keyframes zvDiceTumble{0%{transform:translate(-60px,-18px) rotate(-320deg)}"
           u"70%{transform:translate(4px,3px) rotate(15deg)}100%{transform:none}}"
           u"@keyframes zvDiceFlick{to{background-position:-336px 0}}"
           u"@keyframes zvDiceHide{to{visibility:hidden}}@keyframes zvDiceShow{to{opacity:1}}"
           u"</STYLE><DIV style=\"position:relative;width:200px;height:100px;background:#F8F8F8\">" +
           Die(folder, face(left), 34, 0) + Die(folder, face(right), 110, 90) + u"</DIV>" + std::u16string(lineText) +
           u"<SPAN style=\"FONT-SIZE: 14px\"> (" + std::u16string(timeStamp) + u")</SPAN></DIV>";
}

}  // namespace zv
