/*
 * Loads and saves an account's files under programDirectory/Users/<id>. Loading reads each file
 * whole and hands it to its parser, then moves the TempCache to this account. text.txt and
 * font.conf are skipped when missing, and font.conf also when it is too short. Saving first
 * creates both folder levels, then writes only the files whose bits are set in what.
 */
#include "config/user/user_files.h"

#include <algorithm>
#include <string>

#include "config/user/user_texts.h"
#include "platform/files.h"

namespace zv {
namespace {

// Reinterprets the bytes as chars without copying; the view is valid only while the Bytes it
// points to lives.
std::string_view AsText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

}  // namespace

std::filesystem::path UserFolder(const std::filesystem::path& programDirectory, std::uint32_t userId) {
    return programDirectory / "Users" / std::to_string(userId);
}

void LoadUserFiles(const std::filesystem::path& programDirectory, std::uint32_t userId, UserEnv& env, TempCache& cache) {
    const auto folder = UserFolder(programDirectory, userId);
    auto conf = ReadWholeFile(folder / "userenv.conf");
    // Unlike the other files, a missing userenv.conf still resets every field, because the empty
    // view makes every key take its default.
    ReadUserEnvConf(conf ? AsText(*conf) : std::string_view{}, env);
    if (auto texts = ReadWholeFile(folder / "text.txt")) ReadUserTexts(AsText(*texts), env.autoReplyText, env.welcomeText);
    // A shorter font.conf leaves chatFont unchanged; a longer one uses only its first kSize bytes.
    if (auto font = ReadWholeFile(folder / "font.conf"); font && font->size() >= ChatFont::kSize) {
        std::uint8_t record[ChatFont::kSize];
        std::copy_n(font->begin(), ChatFont::kSize, record);
        env.chatFont = ChatFont::Decode(record);
    }
    // Done last, so the previous account's cache value is flushed to its own folder before this
    // one is read.
    cache.Open(folder / "tempCache.dat");
}

void SaveUserFiles(const std::filesystem::path& programDirectory, std::uint32_t userId, const UserEnv& env,
                   unsigned what) {
    const auto folder = UserFolder(programDirectory, userId);
    std::error_code ec;
    // create_directory makes one level at a time, so Users must come before the account folder. An
    // existing folder is not an error, and other failures land in ec without stopping the writes.
    for (const auto& level : {programDirectory / "Users", folder}) std::filesystem::create_directory(level, ec);
    if (what & kSaveUserEnv) {
        // Read back first so the rewrite keeps the file's existing text and replaces values in
        // place.
        auto existing = ReadWholeFile(folder / "userenv.conf");
        WriteWholeFile(folder / "userenv.conf", WriteUserEnvConf(existing ? AsText(*existing) : std::string_view{}, env));
    }
    if (what & kSaveTexts) WriteWholeFile(folder / "text.txt", WriteUserTexts(env.autoReplyText, env.welcomeText));
    if (what & kSaveFont) {
        const auto record = env.chatFont.Encode();
        WriteWholeFile(folder / "font.conf", record.data(), record.size());
    }
}

}  // namespace zv
