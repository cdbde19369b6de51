// A numeric field that acts as a slider: it shows the parameter's value and unit, and is changed
// by a vertical drag, the wheel, alt-click (the default) or typing after a double-click. A timer
// keeps the text in step with the parameter and fades a white background in under the pointer.
#pragma once

#include "ParameterEdit.h"
#include "TypedValueLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class AudioParamFloatSync;

class NumberSlider : public TypedValueLabel,
                     private juce::Timer
{
public:
    // [message thread] Bound for life to a parameter that outlives the slider.
    explicit NumberSlider (AudioParamFloatSync& parameter);

    // [message thread] Text, background and editing-outline colours as the alphas stand now.
    void applyColours();
    void setHoverAlpha (float alpha);

    float getBackgroundAlpha() const noexcept { return backgroundAlpha; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    // A digit or minus opens the editor with that character; while the editor is open, every key
    // goes into it. Every key is consumed.
    bool keyPressed (const juce::KeyPress& key) override;

    // [message thread] One animation step; public so that tests can step it.
    void timerCallback() override;

protected:
    void textWasEdited() override;

private:
    void refreshText (bool force);
    void updateHover();
    void easeBackground();

    AudioParamFloatSync& parameter;
    float lastShownValue = -1.0f;
    bool hovered = false;
    float backgroundAlpha = 0.0f;
    float hoverAlpha = 0.2f;
    VerticalDrag drag;
};

} // namespace velvra
