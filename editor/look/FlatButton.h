// The flat text-button body both of the editor's looks draw: no outline and no gradient, the
// colour stronger while focused, fainter while disabled, contrasted while hovered or pressed.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

// [message thread, or GL thread with the message lock held]
void drawFlatButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool mouseOver, bool buttonDown);

} // namespace velvra
