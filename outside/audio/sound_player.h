#pragma once
// Short sound files (the gifts' .wav) played on the default output without
// waiting. A file that is missing or not a sound plays nothing; a burst of
// requests beyond a few voices at once is dropped rather than piled up.
#include <filesystem>
#include <memory>

namespace zv::av {

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlayFile(const std::filesystem::path& file) = 0;
};

std::unique_ptr<ISoundPlayer> CreateSoundPlayer();

}  // namespace zv::av
