#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace zv {
namespace {

// Arguments pass through as they are (no shell), and the ended child does not
// stay behind as a zombie.
TEST(Process, StartsWithoutShellAndReapsTheChild) {
    auto dir = std::filesystem::temp_directory_path() / ("zv_proc_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    int pid = StartProcess("/bin/sh", {"-c", "printf '%s' \"$1\" > out.txt", "sh", "a b;$(x)'"}, dir);
    ASSERT_GT(pid, 0);
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gone = kill(pid, 0) != 0;  // a zombie still answers kill(0)
    }
    EXPECT_TRUE(gone);
    std::ifstream in(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "a b;$(x)'");
    EXPECT_EQ(StartProcess(dir / "no-such-program", {}), -1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv
