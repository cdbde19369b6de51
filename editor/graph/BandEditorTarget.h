// What the frequency graph hands over when a band is selected: the main panel's band editor
// implements this, so the graph needs no knowledge of the panel's classes.
#pragma once

#include "AudioParamChoiceSync.h"
#include "AudioParamFloatSync.h"

#include <juce_graphics/juce_graphics.h>

namespace velvra
{

class BandEditorTarget
{
public:
    virtual ~BandEditorTarget() = default;

    // [message thread] Binds the band editor to one band; the third parameter is null for the
    // two shelf bands.
    virtual void setBandParameters (AudioParamFloatSync* frequency, AudioParamFloatSync* second,
                                    AudioParamFloatSync* third, AudioParamChoiceSync* onOff,
                                    const juce::Colour& bandColour) = 0;
    // [message thread] The captions of the band editor's three knobs, called right after binding.
    virtual void setBandCaptions (juce::String first, juce::String second, juce::String third) = 0;
};

} // namespace velvra
