// userenv.conf text: read, write back over the same text, read again; the
// numbers written are the numbers read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/user/user_env.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zv::UserEnv env;
    zv::ReadUserEnvConf(text, env);
    zv::UserEnv again;
    zv::ReadUserEnvConf(zv::WriteUserEnvConf(text, env), again);
    if (again.netmode != env.netmode || again.quitDefault != env.quitDefault || again.bitrate != env.bitrate ||
        again.entersendmsg != env.entersendmsg || again.autorun != env.autorun)
        std::abort();
    return 0;
}
