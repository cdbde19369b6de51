// Colours with an alpha given as a fraction. The editor's colours were chosen with the byte
// trunc(fraction x 255.996) (0.3 gives 0x4c); JUCE's withAlpha rounds instead (0.3 gives 0x4d).
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace velvra
{

inline juce::uint8 alphaByte (float fraction) noexcept
{
    if (! (fraction > 0.0f))
        return 0;
    return fraction >= 1.0f ? (juce::uint8) 255 : (juce::uint8) (fraction * 255.996f);
}

inline juce::Colour withAlphaFraction (juce::Colour colour, float fraction) noexcept
{
    return colour.withAlpha (alphaByte (fraction));
}

} // namespace velvra
