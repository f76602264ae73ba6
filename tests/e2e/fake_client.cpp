// Stands in for the client program: each start appends its arguments as one
// line to started.txt beside the executable; with the single argument "stay"
// it keeps running, a live client for the updater to end or leave alone.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::ofstream(folder / "started.txt", std::ios::app) << line + "\n" << std::flush;
    if (argc == 2 && std::strcmp(argv[1], "stay") == 0)
        for (;;) ::pause();
    return 0;
}
