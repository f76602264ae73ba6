/*
 * Fills the inherited id and name indexes with picture entries read from image lists. Each parsed
 * line takes an entry from pool_. A path that is already loaded shares that entry's picture
 * instead of reading the file again; otherwise the picture is loaded from programDirectory_. An
 * entry whose picture fails to load goes back to the pool. Clear resets every in-use entry and
 * moves it to the pool for the next load.
 */
#include "config/skin/wnd_res_img_mgr.h"

#include <algorithm>

#include "config/skin/image_list_line.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {

// Example: "Skin\login\bg.png" becomes <programDirectory>/Skin/login/bg.png.
std::filesystem::path SkinFilePath(const std::filesystem::path& programDirectory, std::u16string_view path) {
    std::u16string local(path);
    std::replace(local.begin(), local.end(), u'\\', u'/');
    return programDirectory / std::filesystem::path(WideToUtf8(local));
}

int CWndResImgMgr::Load(const std::string& confFile) {
    auto bytes = ReadWholeFile(confFile);
    // Only an unreadable file gives -1; bad lines are skipped silently.
    if (!bytes) return -1;
    LoadText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return 0;
}

void CWndResImgMgr::LoadText(std::string_view text) {
    ForEachSkinLine(text, [this](std::string_view line) { AddLine(line); });
}

void CWndResImgMgr::AddLine(std::string_view line) {
    auto parsed = ParseImageListLine(line);
    if (!parsed) return;
    std::u16string path = ToWide(parsed->path);
    CResImg* existing = ByName(path);
    // When the path is new, a taken id does not stop the line: byId_ is then pointed at the new
    // entry.
    if (existing && ById(parsed->id)) return;  // id taken: the line is ignored

    CResImg* entry = TakeFromPool();
    entry->path = path;
    entry->id = parsed->id;
    entry->srcLeft = parsed->srcLeft;
    entry->srcTop = parsed->srcTop;
    entry->srcRight = parsed->srcRight;
    entry->srcBottom = parsed->srcBottom;
    // The shared entry has its own source rectangle but the same picture. It is not put in
    // byName_, so name lookups keep finding the first entry.
    if (existing) {
        entry->image = existing->image;
        entry->wholeImage = existing->wholeImage;
        entry->frameCount = existing->frameCount;
        entry->shared = true;
        byId_[entry->id] = entry;
        return;
    }
    auto picture = LoadSkinPicture(SkinFilePath(programDirectory_, path));
    // No index refers to the returned entry.
    if (!picture) {
        GiveBack(entry);
        return;
    }
    // Lowercasing covers ASCII only, which is enough to match ".GIF" as well as ".gif".
    std::u16string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; });
    entry->wholeImage = lower.ends_with(u".gif");
    entry->frameCount = static_cast<int>(picture->frames.size());
    entry->image = std::move(picture);
    entry->shared = false;
    byId_[entry->id] = entry;
    byName_[path] = entry;
}

CResImg* CWndResImgMgr::TakeFromPool() {
    // The pool grows only when empty; reused entries come back blank because GiveBack and Clear
    // reset them.
    if (pool_.empty()) pool_.push_back(std::make_unique<CResImg>());
    inUse_.push_back(std::move(pool_.back()));
    pool_.pop_back();
    return inUse_.back().get();
}

void CWndResImgMgr::GiveBack(CResImg* entry) {
    // A pointer that is not in use is ignored.
    auto it = std::find_if(inUse_.begin(), inUse_.end(), [entry](const auto& p) { return p.get() == entry; });
    if (it == inUse_.end()) return;
    **it = CResImg{};  // releases the picture (shared ones only drop a reference)
    pool_.push_back(std::move(*it));
    inUse_.erase(it);
}

void CWndResImgMgr::Clear() {
    // Resetting before pooling releases the pictures now instead of at the next reuse.
    for (auto& entry : inUse_) {
        *entry = CResImg{};
        pool_.push_back(std::move(entry));
    }
    inUse_.clear();
    // Without this, the indexes would keep pointers to pooled entries.
    byId_.clear();
    byName_.clear();
}

}  // namespace zv
