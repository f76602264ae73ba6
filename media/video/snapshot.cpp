/*
 * Builds the snapshot folder path and a time-stamped file name, and writes a packed RGB picture
 * there as PNG through Qt.
 */
#include "media/video/snapshot.h"

#include <QFile>
#include <QImage>
#include <cstdio>
#include <system_error>

namespace zv {

std::filesystem::path SnapshotFolder(const std::filesystem::path& programDirectory, std::uint32_t ownId) {
    return programDirectory / "Users" / std::to_string(ownId) / "snapshot";
}

std::string SnapshotName(const std::tm& local, int random) {
    char name[64];
    // %04d pads random to at least four digits, so 7 becomes 0007; month and year are shifted from
    // std::tm's zero-based month and years since 1900.
    std::snprintf(name, sizeof name, "%d%02d%02d%02d%02d%02d%04d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, random);
    return name;
}

std::filesystem::path SaveSnapshot(const std::filesystem::path& folder, const std::string& name,
                                   const std::uint8_t* rgb, int width, int height, bool& written) {
    const std::filesystem::path file = folder / (name + ".png");
    std::error_code error;
    // Errors are returned, not thrown; an existing folder is no error, and any failure makes
    // written false without trying the save.
    std::filesystem::create_directories(folder, error);
    // Stride width*3 means rows are packed with no padding; QImage reads the caller's buffer in
    // place.
    const QImage picture(rgb, width, height, width * 3, QImage::Format_RGB888);
    written = !error && picture.save(QFile::decodeName(file.c_str()), "PNG");
    return file;
}

}  // namespace zv
