// How the widgets change a parameter: every value they write reaches the host finite and inside
// 0..1, typed text is accepted only when it is a number, and a change gesture that a widget opens
// is always closed again, however the press that opened it ends.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace velvra
{

class AudioParamFloatSync;

// [message thread] Writes a normalised value through the host-notifying setter, clamped to 0..1;
// a value that is not finite writes nothing.
void writeToHost (juce::AudioProcessorParameter& parameter, float normalised);

// [message thread] The normalised value that text typed into a widget denotes, or nothing when
// the text is not a plain decimal number ("-1.5", ".5", "12."). Frequencies also take kilohertz
// in the form they are shown in ("2k5") and with a "k" suffix ("2.5k", "2k"). Blanks around the
// number are ignored; a unit or any other text is not a number here.
std::optional<float> valueForTypedText (const AudioParamFloatSync& parameter, const juce::String& text);

// [message thread] Whether the component and every parent of it are visible. A widget hidden
// with its parent hears nothing of it, and may never get the mouse-up of a press.
bool isVisibleWithParents (const juce::Component& component);

// The change gesture of one press. Ending is idempotent, and the destructor ends a gesture still
// open, so a widget that is unbound, hidden or destroyed mid-drag leaves none open at the host.
class ChangeGesture
{
public:
    ChangeGesture() = default;
    ~ChangeGesture() { end(); }

    ChangeGesture (const ChangeGesture&) = delete;
    ChangeGesture& operator= (const ChangeGesture&) = delete;

    // [message thread] Ends any gesture still open, then opens one on this parameter.
    void begin (juce::AudioProcessorParameter& parameter);
    // [message thread]
    void end();
    bool isOpen() const noexcept { return open != nullptr; }

private:
    juce::AudioProcessorParameter* open = nullptr;
};

} // namespace velvra
