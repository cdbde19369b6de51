// A round on/off switch for a two-choice parameter: a disc at the left edge with the parameter's
// name beside it. A click flips the parameter only over the disc; a timer grows the disc (and,
// where enabled, a soft halo) under the pointer.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class AudioParamChoiceSync;

class VelvraToggle : public juce::Label,
                     private juce::Timer
{
public:
    // [message thread] A toggle without a parameter draws nothing and ignores clicks.
    explicit VelvraToggle (AudioParamChoiceSync* parameter);

    // [message thread] Binds another parameter, or none; the caller repaints.
    void setParameter (AudioParamChoiceSync* parameter);
    void setOnColour (juce::Colour colour);
    void setOffColour (juce::Colour colour);
    void setColours (juce::Colour on, juce::Colour off);
    void enableHalo();

    AudioParamChoiceSync* getParameter() const noexcept { return parameter; }
    juce::Colour getOnColour() const noexcept { return onColour; }
    juce::Colour getOffColour() const noexcept { return offColour; }
    float getDiscSize() const noexcept { return discSize; }
    float getHaloSize() const noexcept { return haloSize; }
    bool isHovered() const noexcept { return hovered; }
    // The disc's centre in the toggle's own coordinates.
    juce::Point<int> getDiscCentre() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;

    // [message thread] One animation step; public so that tests can step it.
    void timerCallback() override;

private:
    bool hovered = false;
    bool haloEnabled = false;
    float discSize = 8.0f;
    float haloSize = 12.0f;
    const float restDiscSize = 8.0f;
    const float hoverDiscSize = 12.0f;
    const float hoverHaloSize = 18.66f;
    const float margin = 3.0f;
    const float textGap = 6.0f;
    const float ringWidth = 2.0f;
    const float easing = 0.5f;
    juce::Colour onColour { 0x00000000 };
    juce::Colour offColour { 0x00000000 };
    AudioParamChoiceSync* parameter;
    juce::Font captionFont;
};

} // namespace velvra
