// The main panel's rotary control: a shaded disc inside a 270-degree arc ring, the parameter's
// name above it and its value below, typed in after a double-click. A timer eases the drawn arc
// toward the parameter's value, so changes from the host or presets glide, and widens the ring
// under the pointer.
#pragma once

#include "ParameterEdit.h"
#include "TypedValueLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class AudioParamFloatSync;

class VelvraKnob : public juce::Label,
                   private juce::Timer,
                   private juce::Label::Listener
{
public:
    // [message thread] A knob without a parameter is hidden until one is bound.
    explicit VelvraKnob (AudioParamFloatSync* parameter);
    ~VelvraKnob() override;

    // [message thread] Binds and shows (caption = the parameter's name), or with null unbinds and
    // hides. A drag in progress ends here: its gesture is closed and later drag events write nothing.
    void bindParameter (AudioParamFloatSync* parameter);
    void setArcColour (juce::Colour colour);
    // Replaces the parameter's name as caption.
    void setCaption (const juce::String& text);
    void setDiameter (float diameter);
    // The ring's width at rest; under the pointer it grows by the ring growth.
    void setRingWidth (float width);
    // Where the disc's centre goes in the parent.
    void setCentre (float x, float y);
    // Bounds, labels and body shading from the geometry set above.
    void updateLayout();

    AudioParamFloatSync* getParameter() const noexcept { return parameter; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    const juce::Label& getCaptionLabel() const noexcept { return captionLabel; }
    juce::Colour getArcColour() const noexcept { return arcColour; }
    float getShownValue() const noexcept { return shownValue; }
    float getDrawnRingWidth() const noexcept { return ringWidth; }
    float getDiameter() const noexcept { return diameter; }
    juce::Point<float> getDiscCentre() const noexcept { return centre; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;

    // [message thread] One animation step; public so that tests can step it.
    void timerCallback() override;

private:
    void labelTextChanged (juce::Label* label) override;
    void refreshValueText();
    void easeRingWidth();
    void easeShownValue();

    juce::Label captionLabel;
    TypedValueLabel valueLabel;
    juce::Colour arcColour { 0xff6e6e6e };
    juce::ColourGradient bodyGradient;
    float diameter = 0.0f;
    float ringWidth = 10.0f;
    float baseRingWidth = 0.0f;
    float hoverRingWidth = 0.0f;
    const float ringGrowth = 1.0f;
    float shownValue = 0.0f;
    juce::Point<float> centreInParent;
    juce::Point<float> centre;
    const float valueEasing = 0.5f;
    const float captionHeight = 16.0f;
    const float gap = 2.0f;
    const float valueOffset = -2.0f;
    AudioParamFloatSync* parameter;
    VerticalDrag drag;
};

} // namespace velvra
