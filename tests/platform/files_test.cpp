/*
 * Exercises the whole-file helpers in a per-process temporary directory: a second write fully
 * replaces the first, writes and reads under a missing directory fail, and reads accept exactly
 * kMaxFileBytes but refuse one byte more or a source that never ends.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace zv {
namespace {

TEST(Files, WriteReplacesWholeAndFailsCleanly) {
    auto dir = std::filesystem::temp_directory_path() / ("zv_files_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "a.bin";
    ASSERT_TRUE(WriteWholeFile(file, std::string_view("first version")));
    ASSERT_TRUE(WriteWholeFile(file, std::string_view("2nd")));
    auto got = ReadWholeFile(file);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(got->begin(), got->end()), "2nd");
    EXPECT_FALSE(WriteWholeFile(dir / "missing" / "b.bin", std::string_view("x")));
    EXPECT_FALSE(ReadWholeFile(dir / "missing" / "b.bin"));
    // Only a.bin may remain, so a finished or failed write must leave no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary left behind";
    std::filesystem::remove_all(dir);
}

TEST(Files, ReadsStopAtTheBound) {
    auto dir = std::filesystem::temp_directory_path() / ("zv_files_big_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "sparse.bin";
    ASSERT_TRUE(WriteWholeFile(file, std::string_view("x")));
    // Resizing makes a sparse file of exactly the bound without writing its bytes.
    std::filesystem::resize_file(file, kMaxFileBytes);
    auto got = ReadWholeFile(file);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), kMaxFileBytes);
    std::filesystem::resize_file(file, kMaxFileBytes + 1);
    EXPECT_FALSE(ReadWholeFile(file));
    // /dev/zero never reports end of file, so only the bound can make this read fail.
    std::filesystem::create_symlink("/dev/zero", dir / "endless");  // a file that never ends
    EXPECT_FALSE(ReadWholeFile(dir / "endless"));
    std::filesystem::remove_all(dir);
}

TEST(Files, ExecutablePathIsThisProgram) {
    EXPECT_EQ(ExecutablePath().filename(), "platform_tests");
}

}  // namespace
}  // namespace zv
