/*
 * Presents the server's sources as a numbered input list. Refresh relists the sources and labels
 * them, and the pin calls index into that list. Switching goes through the default source, and
 * previous_ holds the default from before the last switch on, so switching off can return to it.
 */
#include "outside/audio/pulse_audio_inputs.h"

#include <algorithm>

namespace zv::av {

std::string MonitorInputName(const std::string& sinkDescription) {
    return "立体声混音 (" + sinkDescription + ")";
}

PulseAudioInputs::PulseAudioInputs(std::unique_ptr<PulseConnection> connection) : connection_(std::move(connection)) {}

void PulseAudioInputs::PrepareAudioInputDevList() { Refresh(); }

std::string PulseAudioInputs::Label(const PulseSource& source, const std::string& defaultSink) {
    PulseSink sink;
    // What the default sink plays is "what you hear"; other monitors keep the server's names.
    if (source.monitor && connection_->Sink(source.monitorOfSink, sink) && sink.name == defaultSink)
        return MonitorInputName(sink.description.empty() ? sink.name : sink.description);
    return source.description.empty() ? source.name : source.description;
}

bool PulseAudioInputs::Refresh() {
    std::vector<PulseSource> sources;
    PulseDefaults defaults;
    // The list is cleared before the queries, so a failed listing leaves no inputs and every index
    // is rejected until a later refresh succeeds.
    inputs_.clear();
    if (!connection_->Sources(sources) || !connection_->Defaults(defaults)) return false;
    for (const PulseSource& s : sources) inputs_.push_back({s.name, Label(s, defaults.sink)});
    return true;
}

std::vector<std::string> PulseAudioInputs::GetAudioInputPinList() {
    Refresh();
    std::vector<std::string> labels;
    for (const Input& input : inputs_) labels.push_back(input.label);
    return labels;
}

std::vector<std::uint8_t> PulseAudioInputs::GetActiveSelectedInputPin() {
    // Uses the list as last refreshed, so its positions match the labels the caller already holds;
    // the result is all zeros when the defaults cannot be read.
    std::vector<std::uint8_t> active(inputs_.size(), 0);
    PulseDefaults defaults;
    if (!connection_->Defaults(defaults)) return active;
    for (std::size_t i = 0; i < inputs_.size(); ++i) active[i] = inputs_[i].source == defaults.source ? 1 : 0;
    return active;
}

std::string PulseAudioInputs::FallbackFor(const std::string& leaving) {
    std::vector<PulseSource> sources;
    if (!connection_->Sources(sources)) return {};
    const auto present = [&](const std::string& name) {
        return std::any_of(sources.begin(), sources.end(), [&](const PulseSource& s) { return s.name == name; });
    };
    // Example: with previous_ "a", switching "b" off returns "a" if the server still lists it;
    // with no usable previous_ and a microphone and a monitor listed, the microphone is chosen.
    if (!previous_.empty() && previous_ != leaving && present(previous_)) return previous_;
    // Else a real input before any monitor.
    for (bool monitors : {false, true})
        for (const PulseSource& s : sources)
            if (s.monitor == monitors && s.name != leaving) return s.name;
    return {};
}

bool PulseAudioInputs::ActiveSelectedInputPin(int index, int on) {
    if (inputs_.empty()) Refresh();
    if (index < 0 || std::size_t(index) >= inputs_.size()) return false;
    const std::string source = inputs_[std::size_t(index)].source;
    PulseDefaults defaults;
    if (!connection_->Defaults(defaults)) return false;
    if (on) {
        if (defaults.source == source) return true;
        if (!connection_->SetDefaultSource(source)) return false;
        // Recorded only after the switch succeeded; switching on the input that is already the
        // default leaves previous_ as it was.
        previous_ = defaults.source;
        return true;
    }
    if (defaults.source != source) return true;  // already off
    const std::string fallback = FallbackFor(source);
    // An empty fallback means no other source is listed, so the input stays the default and the
    // call fails.
    return !fallback.empty() && connection_->SetDefaultSource(fallback);
}

void PulseAudioInputs::Uninit() {
    inputs_.clear();
    connection_->Disconnect();
}

}  // namespace zv::av
