#pragma once
// Starting another program without a shell: arguments are passed as they are.
#include <filesystem>
#include <string>
#include <vector>

namespace zv {

// Starts `program` with `args` in `workDir` (empty: the current one) and does
// not wait (the child is reaped when it ends). Returns the process id, or -1.
int StartProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& workDir = {});

}  // namespace zv
