// Continuous host parameters: the plain class and its display variants for percentages,
// frequencies and decibels. Each stores its real value and reports every change to its callback.
#pragma once

#include "AudioParamSyncCallback.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

namespace velvra
{

class AudioParamFloatSync : public juce::AudioProcessorParameterWithID
{
public:
    AudioParamFloatSync (AudioParamSyncCallback* callback, const juce::String& parameterId,
                         const juce::String& name, float minimum, float maximum, float defaultValue);

    // [message thread, before the parameter is shared] Skews the normalised range (1 = linear)
    // and sets the value to the default under the new law.
    void setSkew (float skew) noexcept;
    const juce::NormalisableRange<float>& getRange() const noexcept { return range; }

    // [any thread] The current real (unnormalised) value.
    float getRealValue() const noexcept;

    // [any thread] Normalised 0..1 interface seen by hosts. A non-finite value is ignored and
    // anything else is clamped to 0..1 before it is stored or reported.
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalised, int maximumLength) const override;
    // Text outside the range gives the nearest limit; text without a number keeps the value.
    float getValueForText (const juce::String& text) const override;

protected:
    // The real value that a host text denotes, or nothing when the text holds no number.
    virtual std::optional<double> parseRealValue (const juce::String& text) const;
    // The real value shown for a normalised host value (clamped, non-finite meaning the current one).
    float realValueForText (float normalised) const noexcept;

private:
    juce::NormalisableRange<float> range;
    // The value as the host set it: converting to the real value and back is not exact in single
    // precision, and a host reading back what it wrote (or a restored state) must get it unchanged.
    std::atomic<float> normalisedValue;
    const float defaultValue;
    AudioParamSyncCallback* const callback;
};

class PercentParam : public AudioParamFloatSync
{
public:
    using AudioParamFloatSync::AudioParamFloatSync;
    juce::String getLabel() const override { return "%"; }
    juce::String getText (float normalised, int maximumLength) const override;
};

class FreqParam : public AudioParamFloatSync
{
public:
    using AudioParamFloatSync::AudioParamFloatSync;
    juce::String getLabel() const override { return "Hz"; }
    // Hertz up to 1000, above that kilohertz with one rounded decimal written in place of the
    // point: 2000 Hz shows "2k0", 1250 Hz "1k3".
    juce::String getText (float normalised, int maximumLength) const override;

protected:
    // Reads "2k5", "2.5k", "2.5 kHz" as 2500 Hz and "440", "440 Hz" as 440 Hz.
    std::optional<double> parseRealValue (const juce::String& text) const override;
};

class DecibelParam : public AudioParamFloatSync
{
public:
    using AudioParamFloatSync::AudioParamFloatSync;
    juce::String getLabel() const override { return "dB"; }
};

} // namespace velvra
