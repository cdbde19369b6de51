// The icon images of the overlays' drawable buttons: black artwork recoloured to a faint white,
// and to full white under the pointer. Rebuilt at every layout, so they follow the look-and-feel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra::ButtonIcons
{

constexpr juce::uint32 normalColour = 0x33ffffff;
constexpr juce::uint32 hoverColour = 0xffffffff;

// [message thread]
void updateGearImages (juce::DrawableButton&);
void updateHelpImages (juce::DrawableButton&);
/** The look-and-feel's cross, 10 pixels high. */
void updateCloseImages (juce::DrawableButton&);

} // namespace velvra::ButtonIcons
