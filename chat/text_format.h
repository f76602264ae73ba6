#pragma once
// wsprintf-style formatting of the system text templates, which come from a
// data file and so cannot be trusted to match the arguments a caller passes.
// Every argument carries its type: a directive meets either an argument of its
// own kind or formats as empty. Missing arguments format as empty too, and
// nothing is ever read as the wrong type.
//
// Directives: %[-][#][0][width][.precision][h|l]type with type d i u x X c C s S
// p, and %% for a percent sign. Any other "%" sequence is copied as written, so
// HTML such as width="100%" survives. Width and precision are capped at 1024.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zv {

class TextArg {
public:
    enum class Kind { kText, kInteger };

    TextArg(std::u16string_view text) : kind_(Kind::kText), text_(text) {}
    TextArg(const std::u16string& text) : kind_(Kind::kText), text_(text) {}
    TextArg(const char16_t* text) : kind_(Kind::kText), text_(text ? std::u16string_view(text) : std::u16string_view()) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    TextArg(T value) : kind_(Kind::kInteger), integer_(static_cast<std::int64_t>(value)) {}

    Kind kind() const { return kind_; }
    std::u16string_view text() const { return text_; }
    std::int64_t integer() const { return integer_; }

private:
    Kind kind_;
    std::u16string_view text_;
    std::int64_t integer_ = 0;
};

std::u16string FormatText(std::u16string_view format, std::span<const TextArg> args);
inline std::u16string FormatText(std::u16string_view format, std::initializer_list<TextArg> args) {
    return FormatText(format, std::span<const TextArg>(args.begin(), args.size()));
}

}  // namespace zv
