// How the widgets change a parameter: every value they write reaches the host finite and inside
// 0..1, typed text is accepted only when it is a number, a change gesture that a widget opens is
// always closed again, however the press that opened it ends, and every widget that is dragged or
// turned by the wheel does it the same way.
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
    juce::AudioProcessorParameter* getParameter() const noexcept { return open; }

private:
    juce::AudioProcessorParameter* open = nullptr;
};

// The vertical drag of one press, inside that press's change gesture: 200 pixels span the whole
// range and upward raises. A widget that is hidden mid-drag gets no mouse-up, so it ends the drag
// when it is hidden itself and, on its timer, when one of its parents is.
class VerticalDrag
{
public:
    // [message thread] Alt-click first writes the default, so a drag that follows starts from it.
    void begin (juce::AudioProcessorParameter& parameter, const juce::MouseEvent& event);
    // [message thread] The value written, or nothing when no drag is open or the pointer did not
    // move vertically.
    std::optional<float> moveTo (const juce::MouseEvent& event);
    // [message thread] Idempotent.
    void end() { gesture.end(); }
    // [message thread] Ends an open drag when the widget or any parent of it is hidden.
    void endIfHidden (const juce::Component& widget);
    bool isOpen() const noexcept { return gesture.isOpen(); }

private:
    ChangeGesture gesture;
    float lastPointerY = 0.0f;
};

// [message thread] Adds the wheel's vertical delta times the step to the value, outside any
// gesture. The value written, or nothing for a move with no vertical delta.
std::optional<float> writeWheelMove (juce::AudioProcessorParameter& parameter, const juce::MouseWheelDetails& wheel,
                                     float step);

} // namespace velvra
