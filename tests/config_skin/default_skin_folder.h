#pragma once
// Test helper: a program folder holding the default skin as the build ships it
// (drawn by skingen, plus the hand-written files of deploy/program/Skin).
#include <cstdlib>
#include <filesystem>

#include "tools/skingen/skin_catalog.h"

namespace zv::testing {

inline std::filesystem::path EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : ".";
}

// Writes the skin below ZV_BINARY_DIR/<name>/Skin and returns that program folder.
inline std::filesystem::path WriteDefaultSkinProgram(const char* name, skingen::SkinCatalog& catalog) {
    const auto programDir = EnvPath("ZV_BINARY_DIR") / name;
    std::filesystem::remove_all(programDir);
    skingen::AddDefaultSkin(catalog);
    if (!catalog.Write(programDir / "Skin", "Skin")) return {};
    for (const char* f : {"wndProp.cfg", "colorProp.cfg"}) {
        std::filesystem::copy_file(EnvPath("ZV_SOURCE_DIR") / "deploy/program/Skin" / f, programDir / "Skin" / f);
    }
    return programDir;
}

inline std::filesystem::path ScreenshotFolder() {
    auto dir = EnvPath("ZV_BINARY_DIR") / "screenshots";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace zv::testing
