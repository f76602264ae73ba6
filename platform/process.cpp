/*
 * Starts a program through posix_spawn without a shell. The program path becomes argv[0] and the
 * arguments follow unchanged, optionally in another working directory. A detached thread reaps the
 * child.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace zv {

int StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& workDir) {
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of `all`, which must outlive the posix_spawn call.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory change happens in the child only; this process keeps its own working
    // directory.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno; every failure becomes -1.
    if (rc != 0) return -1;
    // Nobody waits for the programs we start; reap them so none lingers as a zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return pid;
}

}  // namespace zv
