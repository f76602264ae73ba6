#pragma once
// The process's skin image store: every image list loads into it. Entries come
// from a pool that Clear refills, so a reload reuses them.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "config/skin/res_img.h"
#include "config/skin/res_img_mgr.h"

namespace zv {

class CWndResImgMgr final : public CResImgMgrT<CResImg> {
public:
    // Image paths in the lists are relative to this folder.
    void SetProgramDirectory(std::filesystem::path dir) { programDirectory_ = std::move(dir); }

    // 0, or -1 when the file cannot be opened.
    int Load(const std::string& confFile) override;
    void Clear() override;
    // Adds the lines of an image list already in memory.
    void LoadText(std::string_view text);

    std::size_t PoolSize() const { return pool_.size(); }

private:
    CResImg* TakeFromPool();
    void GiveBack(CResImg* entry);
    void AddLine(std::string_view line);

    std::filesystem::path programDirectory_;
    std::vector<std::unique_ptr<CResImg>> inUse_;
    std::vector<std::unique_ptr<CResImg>> pool_;
};

// The program-relative path of a list line ("Skin\login\bg.png") as a file path.
std::filesystem::path SkinFilePath(const std::filesystem::path& programDirectory, std::u16string_view path);

}  // namespace zv
