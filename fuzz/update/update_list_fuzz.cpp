// The update list comes from a server: any bytes must load or be refused cleanly.
#include "update_files.h"
#include "update_paths.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CUpdateFiles files(QStringLiteral("/nonexistent/app"));
    if (files.LoadListBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        files.TakeRefused();
        while (auto entry = files.PopFront())
            UpdatePaths::StaysInside(entry->LocalPath, entry->FileName);
    }
    return 0;
}
