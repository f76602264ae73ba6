#pragma once
// One chat document (public, private or broadcast view) as the rules see it:
// fragments appended at its end, emptied when it has taken more than 200, so
// a busy room never grows a view without bound.
#include <string>

namespace zv {

// The HTML surface behind a view: the view host writes and clears it.
class IChatDocument {
public:
    virtual void Write(const std::u16string& html) = 0;
    virtual void Clear() = 0;

protected:
    ~IChatDocument() = default;
};

class CChatOutputView {
public:
    static constexpr int kMaxFragments = 200;

    void Attach(IChatDocument* document) { document_ = document; }
    // Empties the document first when it already holds more than 200 fragments.
    void Append(const std::u16string& html);
    void Clear();
    int Fragments() const { return fragments_; }

private:
    IChatDocument* document_ = nullptr;
    int fragments_ = 0;
};

// The style sheet every chat view starts with: the link classes of the
// templates, the chat font and the views' background.
extern const char16_t kChatStartPage[];

}  // namespace zv
