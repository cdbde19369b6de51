// Host parameters that select one of a list of named choices, such as the band switches and
// the oversampling choice. The normalised value of choice i is (i + 0.5) / n.
#pragma once

#include "AudioParamSyncCallback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace velvra
{

class AudioParamChoiceSync : public juce::AudioProcessorParameterWithID
{
public:
    AudioParamChoiceSync (AudioParamSyncCallback* callback, const juce::String& parameterId,
                          const juce::String& name, const juce::StringArray& choices, int defaultIndex);

    // [any thread] The current choice, rounded to a whole index.
    int getIndex() const noexcept { return juce::roundToInt (index.load (std::memory_order_relaxed)); }
    const juce::StringArray& getChoices() const noexcept { return choices; }

    // [any thread] A non-finite value is ignored; any other selects a choice (below 0 the first,
    // from 1 on the last).
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    // Tells VST3 hosts that the parameter moves in whole choices (JUCE passes the steps only then).
    bool isDiscrete() const override { return true; }
    juce::String getText (float normalised, int maximumLength) const override;
    // Exact, case-sensitive match of a choice; any other text gives 0, the first choice.
    float getValueForText (const juce::String& text) const override;

private:
    int indexFor (float normalised) const noexcept;
    float valueOf (int choice) const noexcept;

    const juce::StringArray choices;
    std::atomic<float> index;
    const float defaultValue;
    AudioParamSyncCallback* const callback;
};

} // namespace velvra
