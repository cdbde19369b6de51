// The interface through which a parameter reports every change of its value at once, so the
// owner (the processor) can forward it to the engine on the thread that made the change.
#pragma once

namespace juce { class AudioProcessorParameter; }

namespace velvra
{

class AudioParamSyncCallback
{
public:
    virtual ~AudioParamSyncCallback() = default;

    // [any thread] fromSetValue is true when the parameter's own setValue made the call and false
    // when the owner pushes every value itself.
    virtual void parameterChanged (juce::AudioProcessorParameter* parameter, bool fromSetValue) = 0;
};

} // namespace velvra
