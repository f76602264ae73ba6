#pragma once
// The emotion table (Emotions/emotions.conf, client code page): groups with
// their tab names, and entries of group, code, picture and hint. Codes travel
// in chat texts; the views show their pictures.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct EmotionGroup {
    std::u16string name;
    int number = 0;
};

struct Emotion {
    int group = 0;
    std::u16string code;
    std::u16string picture;  // the emotion folder followed by the file name
    std::u16string hint;
};

class EmotionTable {
public:
    static constexpr std::string_view kFolder = "Emotions";
    static constexpr std::string_view kFileName = "emotions.conf";

    // Reads <programDirectory>/Emotions/emotions.conf; false (table empty) when unreadable.
    bool Load(const std::filesystem::path& programDirectory);
    // Line 1 the groups ("…=name,number;name,number"), then one entry a line
    // ("…=group,code,file,hint"); lines without "=" or a field short are skipped.
    void LoadText(std::u16string_view text, std::u16string_view emotionFolder);

    const std::vector<EmotionGroup>& Groups() const { return groups_; }
    const std::vector<Emotion>& Entries() const { return entries_; }
    // Index of the first entry with `code`, or -1.
    int Find(std::u16string_view code) const;

    // Every code in the text of an HTML fragment becomes its picture, entries
    // in table order, so a longer code listed first wins over one it contains.
    // Markup, character references and pictures already placed are left alone.
    std::u16string CodesToImages(std::u16string_view html) const;
    std::u16string ImageHtml(const Emotion& e) const;

private:
    std::vector<EmotionGroup> groups_;
    std::vector<Emotion> entries_;
};

}  // namespace zv
