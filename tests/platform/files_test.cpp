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
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary left behind";
    std::filesystem::remove_all(dir);
}

TEST(Files, ExecutablePathIsThisProgram) {
    EXPECT_EQ(ExecutablePath().filename(), "platform_tests");
}

}  // namespace
}  // namespace zv
