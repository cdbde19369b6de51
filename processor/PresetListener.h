// The interface through which the preset manager reports every new current preset name.
#pragma once

#include <juce_core/juce_core.h>

namespace velvra
{

class PresetListener
{
public:
    virtual ~PresetListener() = default;

    /** Called on the message thread with the name just stored. */
    virtual void presetChanged (const juce::String& newName) = 0;
};

} // namespace velvra
