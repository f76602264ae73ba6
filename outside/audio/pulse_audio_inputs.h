#pragma once
// The sound server's sources as the recording inputs. The active input is
// the default source; switching one on makes it the default, switching the
// active one off goes back to the input that was active before it. The
// default sink's monitor (what it plays) is listed as the "what you hear"
// input under the name the karaoke button looks for.
#include <memory>
#include <string>
#include <vector>

#include "outside/audio/pulse_connection.h"
#include "outside/avmodule/cam_helpers.h"

namespace zv::av {

// The name of a sink's monitor in the input list.
std::string MonitorInputName(const std::string& sinkDescription);

class PulseAudioInputs final : public IAudioHelper {
public:
    explicit PulseAudioInputs(std::unique_ptr<PulseConnection> connection);

    void PrepareAudioInputDevList() override;
    std::vector<std::string> GetAudioInputPinList() override;
    std::vector<std::uint8_t> GetActiveSelectedInputPin() override;
    bool ActiveSelectedInputPin(int index, int on) override;
    void Uninit() override;

private:
    struct Input {
        std::string source;  // the server's name
        std::string label;   // what the list shows
    };

    bool Refresh();
    std::string Label(const PulseSource& source, const std::string& defaultSink);
    // The source to fall back to when `leaving` is switched off ("" for none).
    std::string FallbackFor(const std::string& leaving);

    std::unique_ptr<PulseConnection> connection_;
    std::vector<Input> inputs_;  // as last listed: the indexes callers hold refer to it
    std::string previous_;       // the default source before the last switch
};

}  // namespace zv::av
