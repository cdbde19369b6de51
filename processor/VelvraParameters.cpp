// Creation of the 28 host parameters in host order.
#include "VelvraParameters.h"

namespace velvra
{

namespace
{

// Frequencies follow a square-root law and bell widths a power law, so the lower values, where
// hearing resolves finer steps, take more of a control's travel.
constexpr float frequencySkew = 0.5f;
constexpr float widthSkew = 0.4f;

// The position in this list is the stored value, so a default of 1 starts a band switched in and 0
// would start it out.
const juce::StringArray switchChoices { "out", "in" };

// Ownership passes to the processor, which deletes the parameter along with its list. The returned
// pointer is therefore only borrowed and stays valid as long as the processor keeps that list.
template <typename Param, typename... Args>
Param* add (juce::AudioProcessor& processor, Args&&... args)
{
    // The typed pointer is taken before release() empties the unique_ptr, because addParameter
    // gives nothing back.
    auto parameter = std::make_unique<Param> (std::forward<Args> (args)...);
    auto* raw = parameter.get();
    processor.addParameter (parameter.release());
    return raw;
}

template <typename Param>
Param* addFloat (juce::AudioProcessor& processor, AudioParamSyncCallback& callback, const juce::String& id,
                 const juce::String& name, float minimum, float maximum, float defaultValue, float skew = 1.0f)
{
    auto* parameter = add<Param> (processor, &callback, id, name, minimum, maximum, defaultValue);
    // Callers that name no skew pass 1 here, so a value is set for every float parameter.
    parameter->setSkew (skew);
    return parameter;
}

AudioParamChoiceSync* addChoice (juce::AudioProcessor& processor, AudioParamSyncCallback& callback,
                                 const juce::String& id, const juce::String& name, const juce::StringArray& choices,
                                 int defaultIndex)
{
    return add<AudioParamChoiceSync> (processor, &callback, id, name, choices, defaultIndex);
}

} // namespace

VelvraParameters::VelvraParameters (juce::AudioProcessor& p, AudioParamSyncCallback& c)
{
    using Float = AudioParamFloatSync;

    // Each addParameter call takes the next host index, so the order of these statements is the
    // host order, and moving or inserting one shifts every index after it. The total is 4 here, 3
    // for the low band, 12 for the bells, 3 for the high band and 6 at the end: 28.
    depth = addFloat<Float> (p, c, "depth", "depth", -60.0f, 60.0f, 3.0f);
    sharpness = addFloat<Float> (p, c, "sharpness", "sharpness", 0.0f, 10.0f, 3.6f);
    selectivity = addFloat<Float> (p, c, "selectivity", "selectivity", 0.0f, 10.0f, 3.0f);
    stereoLink = addFloat<PercentParam> (p, c, "stereolink", "stereolink", 0.0f, 100.0f, 100.0f);

    bandFrequency[0] = addFloat<FreqParam> (p, c, "lowfreq", "low freq", 20.0f, 20000.0f, 2000.0f, frequencySkew);
    bandWidth[0] = addFloat<Float> (p, c, "lowq", "low q", 0.1f, 1.0f, 0.55f);
    // The header gives the pointers no initial value, so this null must be written:
    // declaredOrder() tests it to leave the entry out.
    bandSensitivity[0] = nullptr;
    bandEnabled[0] = addChoice (p, c, "lowband", "low", switchChoices, 1);

    // These tables count from 0 while bells count from 1, hence the b - 1 below: bell 1 starts at
    // 4000 Hz, width 2 and +6 dB.
    const float bellFrequencies[] { 4000.0f, 6000.0f, 9000.0f };
    const float bellWidths[] { 2.0f, 1.0f, 1.0f };
    const float bellSensitivities[] { 6.0f, 0.0f, 0.0f };
    for (int bell = 1; bell <= 3; ++bell)
    {
        const auto id = "band" + juce::String (bell);
        const auto name = "band " + juce::String (bell);
        const auto b = (size_t) bell;
        bandFrequency[b] = addFloat<FreqParam> (p, c, id + "freq", name + " freq", 20.0f, 20000.0f,
                                                bellFrequencies[b - 1], frequencySkew);
        bandWidth[b] = addFloat<Float> (p, c, id + "width", name + " width", 0.2f, 3.0f, bellWidths[b - 1], widthSkew);
        bandSensitivity[b] = addFloat<DecibelParam> (p, c, id + "sens", name + " sens", -12.0f, 12.0f,
                                                     bellSensitivities[b - 1]);
        // The switch takes the bare id, so bell 2 owns "band2freq", "band2width", "band2sens" and
        // "band2".
        bandEnabled[b] = addChoice (p, c, id, name, switchChoices, 1);
    }

    bandFrequency[4] = addFloat<FreqParam> (p, c, "highfreq", "high freq", 20.0f, 20000.0f, 16000.0f, frequencySkew);
    bandWidth[4] = addFloat<Float> (p, c, "highq", "high q", 0.1f, 1.0f, 0.55f);
    bandSensitivity[4] = nullptr;
    bandEnabled[4] = addChoice (p, c, "high", "high", switchChoices, 1);

    trim = addFloat<DecibelParam> (p, c, "trim", "trim", -12.0f, 12.0f, 0.0f);
    wet = addFloat<PercentParam> (p, c, "wet", "wet", 0.0f, 100.0f, 100.0f);
    delta = addChoice (p, c, "delta", "delta", { "delta off", "delta on" }, 0);
    resolution = addChoice (p, c, "resolution", "resolution", { "normal", "high", "ultra" }, 0);
    oversample = addChoice (p, c, "oversample", "oversample", { "off", "2x", "4x" }, 0);
    bypass = addChoice (p, c, "bypass", "bypass", { "not bypassed", "bypassed" }, 0);
}

// Trim and wet come before the bands here, though the constructor creates them after, so a
// position in this array is not a host index.
std::array<juce::AudioProcessorParameter*, VelvraParameters::numParameters> VelvraParameters::declaredOrder() const
{
    using Parameter = juce::AudioProcessorParameter*;
    std::array<Parameter, numParameters> order {};
    size_t n = 0;
    // Skips nulls without leaving a gap, and writes with no bounds check, so numParameters must
    // grow with any parameter added to the lists below.
    const auto append = [&] (std::initializer_list<Parameter> next)
    {
        for (auto* parameter : next)
            if (parameter != nullptr)
                order[n++] = parameter;
    };

    append ({ depth, sharpness, selectivity, stereoLink, trim, wet });
    for (size_t band = 0; band < numBands; ++band)
        append ({ bandFrequency[band], bandWidth[band], bandSensitivity[band], bandEnabled[band] });
    append ({ delta, resolution, oversample, bypass });
    // 6 values, then 5 bands of 4 less the 2 missing sensitivities, then 4 more: 6 + 18 + 4 = 28.
    jassert (n == order.size());
    return order;
}

} // namespace velvra
