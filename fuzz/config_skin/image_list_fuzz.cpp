// Image lists (comskin.conf and the others) loaded into the store, against a
// program folder holding one real picture so sharing and replacing are reached.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include <QImage>
#include <QString>

#include "config/skin/wnd_res_img_mgr.h"

namespace {

std::filesystem::path ProgramFolder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "zv_fuzz_image_list";
        std::filesystem::create_directories(d / "Skin");
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(0xFF336699);
        image.save(QString::fromStdString((d / "Skin" / "a.png").string()));
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static zv::CWndResImgMgr images;
    images.SetProgramDirectory(ProgramFolder());
    images.LoadText({reinterpret_cast<const char*>(data), size});
    for (int id = 0; id < 16; ++id) {
        if (const zv::CResImg* img = images.ById(id)) (void)img->Frame();
    }
    images.Clear();
    return 0;
}
