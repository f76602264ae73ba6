// The shipped textinfo.conf must fill every slot the client uses, and each
// template must take exactly the arguments its callers pass, in their order.
#include <gtest/gtest.h>

#include "chat/text_info_mgr.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Argument kinds per slot: T text, I integer, S an integer the template
// takes with %s and so leaves out (the thank-you text names no id: it travels
// to other users, whose views show no links from the network).
struct SlotSignature {
    int slot;
    const char* kinds;
};

constexpr SlotSignature kSignatures[] = {
    {8, "TT"},           {9, "TT"},         {11, "I"},          {12, "ITI"},          {13, "TTII"},
    {14, "TTII"},        {15, "TTI"},       {16, "TTI"},        {37, "TTTI"},         {38, "TTT"},
    {39, "TTT"},         {17, "TTTITITTTITTT"}, {18, "TTITIITT"}, {51, "TTIITT"},   {19, "TITIITITITT"},
    {41, "TITIITITITT"}, {20, "TITIITITIT"}, {21, "TTTI"},      {24, "TTIT"},         {25, "TTT"},
    {26, "TTITITTIT"},   {47, "TTITITTITT"}, {27, "TTTITITITITI"}, {28, "TTITI"},     {29, "TTITT"},
    {30, "TTTITIT"},     {49, "TTTTITIT"},  {33, "TTTITII"},    {52, "TTTITII"},      {35, "TTTTIT"},
    {36, "TTTTTITII"},   {46, "TTTTITII"},  {40, "TTI"},        {42, "STIIT"},        {43, "I"},
    {44, "TITIITIITT"},  {48, "ITTIITTIITT"}, {45, "TT"},       {50, "TT"},
};

std::u16string Marker(std::size_t i) { return u"\u00AB" + Utf8ToWide(std::to_string(i)) + u"\u00BB"; }
std::int32_t Number(std::size_t i) { return 900001 + static_cast<std::int32_t>(i); }

// The rendered form of an argument, so its position in the output can be found.
std::u16string Rendered(char kind, std::size_t i) {
    return kind == 'T' ? Marker(i) : Utf8ToWide(std::to_string(Number(i)));
}

CTextInfoMgr LoadShipped() {
    CTextInfoMgr mgr;
    const char* root = std::getenv("ZV_SOURCE_DIR");
    EXPECT_NE(root, nullptr);
    EXPECT_TRUE(mgr.Load(std::filesystem::path(root ? root : ".") / "deploy/program/data"));
    return mgr;
}

TEST(DefaultTextInfo, EveryUsedSlotTakesItsArgumentsInOrder) {
    const CTextInfoMgr mgr = LoadShipped();
    for (const auto& sig : kSignatures) {
        const std::string kinds = sig.kinds;
        std::vector<std::u16string> texts(kinds.size());
        std::vector<TextArg> args;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            texts[i] = Marker(i);
            if (kinds[i] == 'T') args.emplace_back(texts[i]);
            else args.emplace_back(Number(i));
        }
        ASSERT_FALSE(mgr.Text(sig.slot).empty()) << "slot " << sig.slot;
        const std::u16string out = FormatText(mgr.Text(sig.slot), args);
        std::size_t at = 0;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'S') continue;
            auto found = out.find(Rendered(kinds[i], i), at);
            ASSERT_NE(found, std::u16string::npos) << "slot " << sig.slot << " argument " << i << ": "
                                                   << WideToUtf8(mgr.Text(sig.slot));
            at = found;
        }
        // No directive beyond the arguments: a template with one too many would
        // format it as empty, so format again with one extra argument of each kind.
        for (const TextArg extra : {TextArg(u"\u00ABextra\u00BB"), TextArg(987654)}) {
            auto more = args;
            more.push_back(extra);
            EXPECT_EQ(FormatText(mgr.Text(sig.slot), more), out) << "slot " << sig.slot;
        }
    }
}

TEST(DefaultTextInfo, ColourBarsNeedNoArguments) {
    const CTextInfoMgr mgr = LoadShipped();
    for (int slot = 156; slot <= 165; ++slot) {
        ASSERT_FALSE(mgr.Text(slot).empty()) << slot;
        EXPECT_EQ(FormatText(mgr.Text(slot), {u"x"}), FormatText(mgr.Text(slot), {})) << slot;
    }
}

}  // namespace
}  // namespace zv
