#pragma once
// wndProp.cfg: rules that place a control relative to its parent's rectangle,
// looked up by control number and rule index.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/skin/layout_rect.h"

namespace zv {

// Anchor byte of one coordinate: the parent edge in the low four bits, how
// the value applies in the high four.
enum LayoutAnchor : std::uint8_t {
    kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 3, kEdgeBottom = 4,
    kHowPlus = 0x10, kHowMinus = 0x20, kHowCentre = 0x30,
};

// Offsets, widths and heights are read clamped to this many pixels either
// way: far beyond any screen, and the sums and differences of resolved
// rectangles stay within int.
inline constexpr int kLayoutValueLimit = 1'000'000;

struct LayoutRule {
    std::array<std::uint8_t, 4> anchors{};  // left, top, right, bottom
    int key = 0;
    std::array<int, 4> values{};
    int width = 0;
    int height = 0;
};

class WndLayoutTable {
public:
    // false when the file cannot be opened.
    bool Load(const std::string& file);
    void LoadText(std::string_view text);

    // Places rule `index` of `key` in `parent` into `result`; leaves `result`
    // as it was when the key or the index does not exist.
    void Resolve(int key, int index, const LayoutRect& parent, LayoutRect& result) const;

    const std::vector<LayoutRule>* Rules(int key) const;

private:
    std::map<int, std::vector<LayoutRule>> rules_;
};

// One wndProp.cfg line as a rule; nothing for a skipped line.
bool ParseLayoutLine(std::string_view line, LayoutRule& rule);
// One rule against a parent rectangle.
LayoutRect ResolveRule(const LayoutRule& rule, const LayoutRect& parent);

}  // namespace zv
