/*
 * Turns layout lines of the form "key,left,top,right,bottom,width,height" into LayoutRule records
 * and places them inside a parent rectangle. Each coordinate field is a run of anchor letters
 * followed by a number. WndLayoutTable keeps the rules of each key in file order, so Resolve
 * addresses a rule by (key, index). ResolveRule computes each edge from a parent edge and an
 * operation, then derives right and bottom from width and height when they come out zero.
 */
#include "config/skin/wnd_layout_table.h"

#include <algorithm>

#include "config/config_lines.h"
#include "config/skin/image_list_line.h"
#include "platform/files.h"

namespace zv {
namespace {

// An unknown character returns 0, and that ends the letter run in ParseCoordinate.
std::uint8_t AnchorBit(char c) {
    switch (c) {
    case 'L': return kEdgeLeft;
    case 'T': return kEdgeTop;
    case 'R': return kEdgeRight;
    case 'B': return kEdgeBottom;
    case '+': return kHowPlus;
    case '-': return kHowMinus;
    case 'C': return kHowCentre;
    default: return 0;
    }
}

// Clamping to kLayoutValueLimit keeps the sums in ResolveRule within int.
int LayoutValue(std::string_view field) {
    return std::clamp(ParseLeadingInt(field), -kLayoutValueLimit, kLayoutValueLimit);
}

// "R-30": anchor R|-, value 30. The letters are OR-ed together, as written.
void ParseCoordinate(std::string_view field, std::uint8_t& anchor, int& value) {
    anchor = 0;
    while (!field.empty()) {
        std::uint8_t bit = AnchorBit(field.front());
        if (bit == 0) break;
        anchor |= bit;
        field.remove_prefix(1);
    }
    value = LayoutValue(field);
}

}  // namespace

bool ParseLayoutLine(std::string_view line, LayoutRule& rule) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Empty lines and lines whose first or second character is '/' add no rule.
    if (line.empty() || line[0] == '/' || (line.size() > 1 && line[1] == '/')) return false;
    // The reset leaves missing trailing fields at 0, so a line without right or bottom gets them
    // from width and height.
    rule = LayoutRule{};
    int field = 0;
    // Fields after the seventh are ignored.
    ForEachItem(line, ',', [&](std::string_view item) {
        if (field == 0) {
            rule.key = ParseLeadingInt(item);
        } else if (field <= 4) {
            ParseCoordinate(item, rule.anchors[field - 1], rule.values[field - 1]);
        } else if (field == 5) {
            rule.width = LayoutValue(item);
        } else if (field == 6) {
            rule.height = LayoutValue(item);
        }
        ++field;
    });
    return true;
}

LayoutRect ResolveRule(const LayoutRule& rule, const LayoutRect& parent) {
    const long long p[4] = {parent.left, parent.top, parent.right, parent.bottom};
    long long out[4];
    for (int i = 0; i < 4; ++i) {
        // The low nibble picks the parent edge (1..4) and the high nibble picks the operation.
        const unsigned edge = rule.anchors[i] & 0x0F;
        const unsigned how = rule.anchors[i] & 0xF0;
        // An edge outside 1..4 falls back to the parent's left as the base.
        const long long s = (edge >= 1 && edge <= 4) ? p[edge - 1] : p[0];
        const long long v = rule.values[i];
        const bool horizontal = (i % 2) == 0;
        switch (how) {
        case kHowPlus: out[i] = s + v; break;
        case kHowMinus: out[i] = s - v; break;
        // Centring ignores the base and the value. Example: parent 100..900 with width 200 gives
        // (900 - 200 - 100) >> 1 = 300.
        case kHowCentre:
            out[i] = horizontal ? (p[2] - rule.width - p[0]) >> 1 : (p[3] - rule.height - p[1]) >> 1;
            break;
        // With an edge and no operation, the coordinate is the parent edge itself; with no anchor
        // at all, the number is used as given.
        default: out[i] = (edge >= 1 && edge <= 4) ? s : v; break;
        }
    }
    // A right of exactly 0, computed or not, becomes left plus width: left 10, width 50 gives 60.
    if (out[2] == 0) out[2] = out[0] + rule.width;
    if (out[3] == 0) out[3] = out[1] + rule.height;
    // Values come from a file: keep the result in int range instead of overflowing.
    auto clamp = [](long long x) { return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, x))); };
    return {clamp(out[0]), clamp(out[1]), clamp(out[2]), clamp(out[3])};
}

// Returns false only when the file cannot be read; unparsable lines are skipped.
bool WndLayoutTable::Load(const std::string& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) return false;
    LoadText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return true;
}

void WndLayoutTable::LoadText(std::string_view text) {
    ForEachSkinLine(text, [this](std::string_view line) {
        LayoutRule rule;
        // Rules are appended, never replaced, so loading the same text twice doubles each key's
        // list.
        if (ParseLayoutLine(line, rule)) rules_[rule.key].push_back(rule);
    });
}

void WndLayoutTable::Resolve(int key, int index, const LayoutRect& parent, LayoutRect& result) const {
    const auto* rules = Rules(key);
    // A missing key or an out-of-range index leaves result untouched.
    if (!rules || index < 0 || static_cast<std::size_t>(index) >= rules->size()) return;
    result = ResolveRule((*rules)[static_cast<std::size_t>(index)], parent);
}

const std::vector<LayoutRule>* WndLayoutTable::Rules(int key) const {
    auto it = rules_.find(key);
    return it == rules_.end() ? nullptr : &it->second;
}

}  // namespace zv
