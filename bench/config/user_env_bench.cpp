// A 20 MB userenv.conf: loading and saving the account's settings against
// the reference of reading the file and splitting it into lines (what any
// line-based reader pays), measured in the same run, for padding written
// tightly and with blanks after every value.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/user/user_files.h"
#include "platform/files.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Sections of padding keys, the real ones last, about `bytes` long.
std::string LargeUserEnv(std::size_t bytes, std::size_t blanksAfterValue) {
    const std::string blanks(blanksAfterValue, ' ');
    std::string text;
    for (int section = 0; text.size() < bytes; ++section) {
        text += "[pad" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 50; ++key)
            text += "key" + std::to_string(key) + "=" + std::to_string(section) + blanks + "\r\n";
    }
    return text + "[other]\r\nentersendmsg=0\r\n[net]\r\nnetmode=2\r\n";
}

double ReadAndSplit(const std::filesystem::path& file) {
    const auto started = Clock::now();
    const auto bytes = zv::ReadWholeFile(file);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes->size(); ++i)
        if ((*bytes)[i] == '\n') {
            lines.emplace_back(reinterpret_cast<const char*>(bytes->data()) + from, i - from);
            from = i + 1;
        }
    const double seconds = Seconds(started);
    std::printf("  (%zu lines)\n", lines.size());
    return seconds;
}

// Loads and saves one file shape; false when the real keys were not read.
bool Measure(const std::filesystem::path& program, const char* shape, std::size_t blanksAfterValue) {
    const auto folder = zv::UserFolder(program, 10001);
    const std::string text = LargeUserEnv(20u << 20, blanksAfterValue);
    zv::WriteWholeFile(folder / "userenv.conf", text);
    std::printf("userenv.conf of %.1f MB, %s\n", text.size() / 1048576.0, shape);

    const double reference = ReadAndSplit(folder / "userenv.conf");
    zv::UserEnv env;
    zv::TempCache cache;
    auto started = Clock::now();
    zv::LoadUserFiles(program, 10001, env, cache);
    const double load = Seconds(started);
    started = Clock::now();
    zv::SaveUserFiles(program, 10001, env, zv::kSaveUserEnv);
    const double save = Seconds(started);
    std::printf("read and split (reference): %8.3f s\n", reference);
    std::printf("LoadUserFiles:              %8.3f s  ratio %.1f  (netmode %d)\n", load, load / reference, env.netmode);
    std::printf("SaveUserFiles(userenv):     %8.3f s  ratio %.1f\n", save, save / reference);
    return env.netmode == 2;
}

}  // namespace

int main() {
    const auto program = std::filesystem::temp_directory_path() / ("zv-userenv-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(zv::UserFolder(program, 10001));
    bool ok = Measure(program, "tight padding", 0);
    ok &= Measure(program, "24 blanks after every value", 24);
    std::filesystem::remove_all(program);
    return ok ? 0 : 1;
}
