// Host parameters selecting one of a list of named choices.
#include "AudioParamChoiceSync.h"

#include <cmath>

namespace velvra
{

// defaultValue is computed by valueOf, which reads choices, so choices must stay declared before
// it. The callback is not told of the initial index.
AudioParamChoiceSync::AudioParamChoiceSync (AudioParamSyncCallback* syncCallback, const juce::String& parameterId,
                                            const juce::String& name, const juce::StringArray& choiceNames,
                                            int defaultIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterId, 1 }, name),
      choices (choiceNames),
      index ((float) defaultIndex),
      defaultValue (valueOf (defaultIndex)),
      callback (syncCallback)
{
}

int AudioParamChoiceSync::indexFor (float normalised) const noexcept
{
    // Clamped while still a float: converting an out-of-range float to int is undefined.
    const auto last = (float) (choices.size() - 1);
    // With three choices, 0.5 gives 1.5 and so index 1; 1.0 gives 3, which the limit brings back
    // to 2.
    return (int) juce::jlimit (0.0f, last, std::trunc ((float) choices.size() * normalised));
}

float AudioParamChoiceSync::valueOf (int choice) const noexcept
{
    // The middle of the choice's share of 0..1, so a small rounding error in a host's round trip
    // still lands on the same choice in indexFor.
    return juce::jlimit (0.0f, 1.0f, ((float) choice + 0.5f) / (float) choices.size());
}

float AudioParamChoiceSync::getValue() const
{
    // A host reads back the middle, not what it wrote: with three choices, 0.4 is stored as index
    // 1 and returns as 0.5.
    return valueOf (getIndex());
}

void AudioParamChoiceSync::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    index.store ((float) indexFor (newValue), std::memory_order_relaxed);
    // Called after the store, so a callback that reads the parameter gets the new choice; it runs
    // even when the index is unchanged.
    callback->parameterChanged (this, true);
}

float AudioParamChoiceSync::getDefaultValue() const
{
    return defaultValue;
}

int AudioParamChoiceSync::getNumSteps() const
{
    return choices.size();
}

juce::String AudioParamChoiceSync::getText (float normalised, int) const
{
    return choices[std::isfinite (normalised) ? indexFor (normalised) : getIndex()];
}

float AudioParamChoiceSync::getValueForText (const juce::String& text) const
{
    const auto choice = choices.indexOf (text);
    return choice >= 0 ? valueOf (choice) : 0.0f;
}

} // namespace velvra
