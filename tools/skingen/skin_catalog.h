#pragma once
// The default skin as it is written: picture files under the skin folder and
// the image lists that number their rectangles.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>

namespace zv::skingen {

struct CatalogEntry {
    int id;
    QRect rect;
};

class SkinCatalog {
public:
    // `list`: the image list file, relative to the skin folder ("login/loginskin.conf").
    // `file`: the picture, relative to the skin folder, "/" separated.
    void Add(const std::string& list, const std::string& file, const QImage& image, std::vector<CatalogEntry> entries);
    // One entry covering the whole picture.
    void AddWhole(const std::string& list, const std::string& file, const QImage& image, int id);
    // A picture written without an image-list entry (scroll bars, pictures HTML refers to).
    void AddFile(const std::string& file, const QImage& image, const char* format = "PNG");

    // Writes the pictures and the lists below `skinFolder`; list lines name the
    // pictures as `skinDirName`\file. False on the first write failure.
    bool Write(const std::filesystem::path& skinFolder, const std::string& skinDirName) const;
    // This catalog drawn at twice the pixel ratio of `base`: each picture as
    // "<name>@2x.png" beside the base picture; no image lists.
    bool WriteSharpPictures(const std::filesystem::path& skinFolder, const SkinCatalog& base) const;

    // Every entry, for contact sheets: (id, file, rect).
    struct Listed {
        int id;
        std::string file;
        QRect rect;
    };
    std::vector<Listed> All() const;
    // Pictures written without a list entry (by file name), for contact sheets.
    std::vector<std::pair<std::string, QImage>> Unlisted() const;

private:
    struct Picture {
        QImage image;
        const char* format;
    };
    std::map<std::string, Picture> pictures_;
    std::map<std::string, std::vector<std::pair<std::string, CatalogEntry>>> lists_;
};

// Entries for `count` equal cells side by side, numbered from `firstId`.
std::vector<CatalogEntry> SliceEntries(int firstId, int w, int h, int count);

// Fills `catalog` with every picture of the default skin.
void AddCommonImages(SkinCatalog& catalog);
void AddLoginImages(SkinCatalog& catalog);
void AddLobbyImages(SkinCatalog& catalog);
void AddRoomImages(SkinCatalog& catalog);
void AddRoomMediaImages(SkinCatalog& catalog);
void AddScrollBitmaps(SkinCatalog& catalog);
void AddLevelInfoImage(SkinCatalog& catalog);
void AddDefaultSkin(SkinCatalog& catalog);

}  // namespace zv::skingen
