// The plug-in's 28 host parameters: created in host order and added to the processor, which owns
// them through JUCE's parameter list; this record keeps typed pointers for the processor and editor.
#pragma once

#include "AudioParamChoiceSync.h"
#include "AudioParamFloatSync.h"

#include <array>

namespace velvra
{

struct VelvraParameters
{
    // The five bands: 0 low, 1..3 the bells, 4 high.
    static constexpr int numBands = 5;
    static constexpr int numParameters = 28;

    // [message thread] Creates every parameter with the callback and adds it to the processor.
    VelvraParameters (juce::AudioProcessor& processor, AudioParamSyncCallback& callback);

    AudioParamFloatSync* depth;
    AudioParamFloatSync* sharpness;
    AudioParamFloatSync* selectivity;
    PercentParam* stereoLink;
    DecibelParam* trim;
    PercentParam* wet;
    std::array<FreqParam*, numBands> bandFrequency;
    // The low and high bands' q, the bells' width in octaves.
    std::array<AudioParamFloatSync*, numBands> bandWidth;
    // The low and high bands have no sensitivity: null there.
    std::array<DecibelParam*, numBands> bandSensitivity;
    std::array<AudioParamChoiceSync*, numBands> bandEnabled;
    AudioParamChoiceSync* delta;
    AudioParamChoiceSync* resolution;
    AudioParamChoiceSync* oversample;
    AudioParamChoiceSync* bypass;

    // The order in which every value is handed to a new engine; it differs from host order.
    std::array<juce::AudioProcessorParameter*, numParameters> declaredOrder() const;
};

} // namespace velvra
