#pragma once
// The system text table: numbered templates (text slots 1..165) read from
// textinfo.conf in the data folder, formatted with typed arguments.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "chat/text_format.h"

namespace zv {

class CTextInfoMgr {
public:
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 165;
    static constexpr std::string_view kFileName = "textinfo.conf";

    // Reads <dataDirectory>/textinfo.conf; false (every slot left empty) when
    // it cannot be read.
    bool Load(const std::filesystem::path& dataDirectory);
    void LoadText(std::u16string_view text);

    // Empty for an unset or out-of-range slot.
    const std::u16string& Text(int slot) const;
    std::u16string Format(int slot, std::initializer_list<TextArg> args) const {
        return FormatText(Text(slot), args);
    }

private:
    std::array<std::u16string, kLastSlot + 1> slots_;
};

}  // namespace zv
