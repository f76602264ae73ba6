#pragma once
// Byte texts in the client's code page and their UTF-16 form. Invalid byte
// sequences become U+FFFD; characters the code page lacks become '?'.
#include <string>
#include <string_view>

namespace zv {

// 936 unless configured otherwise.
int ClientCodePage();
void SetClientCodePage(int codePage);

std::u16string ToWide(std::string_view bytes);
std::string ToCodePage(std::u16string_view text);
// Code-page bytes of `text`, cut to at most `maxBytes` without splitting a character.
std::string CodePageCut(std::u16string_view text, std::size_t maxBytes);

std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view text);

// The text in a fixed-width, NUL-padded byte field (never reads past `width`).
std::string_view FieldText(const void* field, std::size_t width);
// Copies `text` into a zero-filled field of `width` bytes, keeping the last byte 0.
void SetField(void* field, std::size_t width, std::string_view text);

}  // namespace zv
