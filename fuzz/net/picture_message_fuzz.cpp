// Server messages of the picture connection, one after another, through the
// client's own handling: decoding, downloads into the cache, upload answers.
// Nothing may be read past a message or written outside the cache folder.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/picture_client.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
    static const fs::path root = [] {
        const fs::path p = fs::temp_directory_path() / ("zv-picture-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return root;
}

// Only the cache's two folders may ever hold files.
void CheckNothingOutsideTheCache() {
    for (const auto& entry : fs::recursive_directory_iterator(Root())) {
        const fs::path rel = fs::relative(entry.path(), Root());
        if (entry.is_regular_file() && rel.parent_path() != "Remote/Header/Big" && rel.parent_path() != "Remote/Header/Small")
            std::abort();
    }
}

}  // namespace

// Input: messages as the receive thread cuts them (u16 length first), up to 4096 bytes each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::PictureClient client;
    client.CreateCacheFolders(Root());
    while (size >= 2) {
        const std::size_t length = std::min<std::size_t>({std::size_t(data[0] | data[1] << 8), size, 4096});
        if (length == 0) break;
        client.HandleMessage({data, length});
        data += length;
        size -= length;
    }
    client.Disconnect();
    CheckNothingOutsideTheCache();
    return 0;
}
