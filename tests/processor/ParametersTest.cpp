// Parameter classes: normalisation, text forms and parsing, choice quantisation, and the guards
// that keep every value handed on within 0..1.
#include "RecordingEngine.h"
#include "VelvraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace velvra
{
namespace
{

// NaN compares unequal even to itself, so the tests below never compare a parameter value with it.
// They show that it was ignored through the index, the real value, the text and the number of
// calls.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Stands in for the receiver of parameter changes. The call count lets a test tell an ignored
// value from one that was set again unchanged, which the parameter's value alone would not show.
class CountingCallback : public AudioParamSyncCallback
{
public:
    void parameterChanged (juce::AudioProcessorParameter* parameter, bool fromSetValue) override
    {
        last = parameter;
        lastFromSetValue = fromSetValue;
        ++calls;
    }

    juce::AudioProcessorParameter* last = nullptr;
    bool lastFromSetValue = false;
    int calls = 0;
};

// The plug-in's own parameters, as the processor creates them; no engine is ever made.
class PluginParameters : public ::testing::Test
{
protected:
    // Searches the processor's list and returns a reference into it. Precondition: every parameter
    // derives from AudioProcessorParameterWithID, since the cast result is used without a null
    // test. An unknown id throws, which GoogleTest reports as a failure of the running test.
    juce::AudioProcessorParameterWithID& byId (const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter); withId->paramID == id)
                return *withId;
        throw std::invalid_argument (id.toStdString());
    }

    // The normalised value a host would hold for a real value of a continuous parameter.
    float normalisedOf (const juce::String& id, float real)
    {
        // The cast is to a reference, so a choice parameter's id throws std::bad_cast here. That
        // is why the choice tables hold normalised values and bypass this helper.
        return dynamic_cast<AudioParamFloatSync&> (byId (id)).getRange().convertTo0to1 (real);
    }

    // Declared before the processor because the factory is given a reference to it. Members are
    // destroyed in reverse order, so the log outlives the processor.
    test::EngineLog log;
    VelvraAudioProcessor processor { test::RecordingEngine::factory (log) };
};

struct TextCase
{
    const char* id;
    float real; // the real value, or for a choice parameter the normalised value
    const char* text;
};

// Real values take the way a host would: normalised first, then turned into text. Whole-number
// forms drop the fraction (98.5 gives 98, 999.9 gives 999), while the kilohertz form rounds to a
// tenth and can carry: 9960 Hz is 9.96 kHz, hence 10k0. The form changes just above 1000 Hz, so
// 1000 itself still shows as 1000.
TEST_F (PluginParameters, TextForms)
{
    const TextCase cases[] {
        { "depth", 3.0f, "3.0" },          { "sharpness", 3.6f, "3.6" },     { "depth", -60.0f, "-60.0" },
        { "band1sens", -12.0f, "-12.0" },  { "lowq", 0.1f, "0.1" },          { "band2width", 0.2f, "0.2" },
        { "wet", 50.0f, "50" },            { "stereolink", 0.0f, "0" },      { "wet", 98.5f, "98" },
        { "wet", 100.0f, "100" },
        // Frequencies: rounded tenths of a kilohertz above 1000 Hz, whole hertz up to it.
        { "lowfreq", 2000.0f, "2k0" },     { "highfreq", 16000.0f, "16k0" }, { "band1freq", 1200.0f, "1k2" },
        { "band1freq", 2300.0f, "2k3" },   { "band1freq", 4000.0f, "4k0" },  { "band1freq", 1500.0f, "1k5" },
        { "band3freq", 9960.0f, "10k0" },  { "band2freq", 20000.0f, "20k0" }, { "band2freq", 1000.0f, "1000" },
        { "band2freq", 999.9f, "999" },    { "band2freq", 500.0f, "500" },   { "band2freq", 20.0f, "20" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (byId (c.id).getText (normalisedOf (c.id, c.real), 1024), c.text) << c.id << " " << c.real;

    // These values go to getText as they are. The last two lie outside 0..1 and have to show the
    // last and the first choice.
    const TextCase choiceCases[] {
        { "lowband", 0.75f, "in" },        { "band1", 0.25f, "out" },        { "resolution", 1.0f / 6.0f, "normal" },
        { "oversample", 1.0f, "4x" },      { "delta", 0.5f, "delta on" },    { "bypass", 0.0f, "not bypassed" },
        { "resolution", 1.5f, "ultra" },   { "resolution", -0.5f, "normal" },
    };
    for (const auto& c : choiceCases)
        EXPECT_EQ (byId (c.id).getText (c.real, 1024), c.text) << c.id << " " << c.real;
}

TEST_F (PluginParameters, DefaultsShowTheirOwnText)
{
    const std::pair<const char*, const char*> cases[] {
        { "lowfreq", "2k0" }, { "band1freq", "4k0" }, { "band2freq", "6k0" }, { "band3freq", "9k0" },
        { "highfreq", "16k0" }, { "band1width", "2.0" }, { "lowband", "in" }, { "resolution", "normal" },
    };
    for (const auto& [id, text] : cases)
    {
        auto& parameter = byId (id);
        // The length argument is 0 here and 1024 in the test above. The full text is expected for
        // both, so 0 must not cut it to nothing.
        EXPECT_EQ (parameter.getText (parameter.getValue(), 0), text) << id;
    }
}

struct ParseCase
{
    const char* id;
    const char* text;
    float expectedReal; // for a choice parameter: the expected normalised value
};

// Digits after the k are a decimal fraction of a kilohertz: 1k25 is 1.25 times 1000, or 1250 Hz. A
// sign is read before the limits apply, so -3k0 becomes -3000 and ends at the lower limit of 20
// Hz. The comparison is made on normalised values, hence the small tolerance.
TEST_F (PluginParameters, ParsesTextAndLimitsItToTheRange)
{
    const ParseCase cases[] {
        { "trim", "12 dB", 12.0f },        { "depth", "0", 0.0f },           { "depth", "+3.5", 3.5f },
        { "depth", " -7", -7.0f },         { "wet", "50 %", 50.0f },
        { "lowfreq", "4k0", 4000.0f },     { "lowfreq", "2k5", 2500.0f },    { "lowfreq", "2.5k", 2500.0f },
        { "lowfreq", "2.5 kHz", 2500.0f }, { "lowfreq", "16k", 16000.0f },   { "lowfreq", "440 Hz", 440.0f },
        { "lowfreq", "1k25", 1250.0f },
        // Out of range: the nearest limit.
        { "trim", "40", 12.0f },           { "depth", "-100", -60.0f },      { "lowfreq", "5", 20.0f },
        { "lowfreq", "-3k0", 20.0f },      { "highfreq", "99k", 20000.0f },  { "band1width", "0", 0.2f },
    };
    for (const auto& c : cases)
    {
        const auto normalised = byId (c.id).getValueForText (c.text);
        EXPECT_NEAR (normalised, normalisedOf (c.id, c.expectedReal), 1.0e-6f) << c.id << " '" << c.text << "'";
    }

    // A known choice gives the middle of its slot, (index + 0.5) / count: ultra is index 2 of 3,
    // so 2.5 / 3 = 5/6. Matching is case-sensitive, and text that matches no choice gives 0.0,
    // which differs from the 0.25 of a recognised "out".
    const ParseCase choiceCases[] {
        { "band1", "in", 0.75f },          { "band1", "out", 0.25f },         { "band1", "IN", 0.0f },
        { "band1", "on", 0.0f },           { "resolution", "ultra", 5.0f / 6.0f }, { "oversample", "2x", 0.5f },
    };
    for (const auto& c : choiceCases)
        EXPECT_FLOAT_EQ (byId (c.id).getValueForText (c.text), c.expectedReal) << c.id << " '" << c.text << "'";
}

// The list includes words that C's number parsing accepts, "nan" and "inf", and a k with no digit
// before it. The comparison is exact: the value held comes back unchanged, not converted to a real
// value and back.
TEST_F (PluginParameters, TextWithoutANumberKeepsTheValue)
{
    for (const char* id : { "depth", "lowfreq", "wet", "trim" })
        for (const char* text : { "", "abc", "k5", "nan", "inf", "-", "." })
        {
            auto& parameter = byId (id);
            EXPECT_EQ (parameter.getValueForText (text), parameter.getValue()) << id << " '" << text << "'";
        }
}

TEST_F (PluginParameters, LabelsAndSteps)
{
    const std::pair<const char*, const char*> labels[] {
        { "depth", "" }, { "sharpness", "" }, { "selectivity", "" }, { "lowq", "" }, { "highq", "" },
        { "band1width", "" }, { "band2width", "" }, { "band3width", "" }, { "trim", "dB" }, { "band1sens", "dB" },
        { "band3sens", "dB" }, { "wet", "%" }, { "stereolink", "%" }, { "lowfreq", "Hz" }, { "band2freq", "Hz" },
        { "lowband", "" },
    };
    for (const auto& [id, label] : labels)
        EXPECT_EQ (byId (id).getLabel(), label) << id;

    for (auto* parameter : processor.getParameters())
    {
        // A choice parameter reports one step per choice, so that a host can offer discrete
        // positions. The others report the largest signed 32-bit integer.
        if (auto* choice = dynamic_cast<AudioParamChoiceSync*> (parameter))
            EXPECT_EQ (choice->getNumSteps(), choice->getChoices().size());
        else
            EXPECT_EQ (parameter->getNumSteps(), 0x7fffffff);
    }
    EXPECT_EQ (byId ("delta").getNumSteps(), 2);
    EXPECT_EQ (byId ("oversample").getNumSteps(), 3);
}

TEST_F (PluginParameters, FreshChoicesPublishTheMiddleOfTheirSlot)
{
    // With two choices, index 1 gives (1 + 0.5) / 2 = 0.75. With three, index 0 gives 0.5 / 3, and
    // the literal is the float nearest to 1/6, so exact comparison works.
    EXPECT_EQ (byId ("lowband").getValue(), 0.75f);
    EXPECT_EQ (byId ("lowband").getDefaultValue(), 0.75f);
    EXPECT_EQ (byId ("resolution").getValue(), 0.16666667f);
    EXPECT_EQ (byId ("resolution").getDefaultValue(), 0.16666667f);
}

struct QuantiseCase
{
    float value;
    int expectedIndex;
};

// The slots are equally wide and a boundary belongs to the upper one: of two choices 0.4999 is
// index 0 and 0.5 is index 1. Of three, 0.34 * 3 = 1.02 gives index 1. The value 1.0 would give an
// index equal to the count and has to be held at the last choice. The values of 1.0e30 check that
// huge finite input is limited as well.
TEST (AudioParamChoiceSync, QuantisesEveryValueToAChoice)
{
    CountingCallback callback;
    AudioParamChoiceSync twoWay (&callback, "band1", "band 1", { "out", "in" }, 1);
    AudioParamChoiceSync threeWay (&callback, "oversample", "oversample", { "off", "2x", "4x" }, 0);

    const QuantiseCase twoWayCases[] { { -0.1f, 0 }, { 0.0f, 0 }, { 0.4999f, 0 }, { 0.5f, 1 },
                                       { 1.0f, 1 },  { 1.5f, 1 }, { -1.0e30f, 0 }, { 1.0e30f, 1 } };
    for (const auto& c : twoWayCases)
    {
        twoWay.setValue (c.value);
        EXPECT_EQ (twoWay.getIndex(), c.expectedIndex) << c.value;
        EXPECT_GE (twoWay.getValue(), 0.0f);
        EXPECT_LE (twoWay.getValue(), 1.0f);
    }

    const QuantiseCase threeWayCases[] { { 0.0f, 0 }, { 0.3333f, 0 }, { 0.34f, 1 }, { 0.5f, 1 }, { 0.67f, 2 }, { 1.0f, 2 } };
    for (const auto& c : threeWayCases)
    {
        threeWay.setValue (c.value);
        EXPECT_EQ (threeWay.getIndex(), c.expectedIndex) << c.value;
        // A published value read back selects the same choice.
        threeWay.setValue (threeWay.getValue());
        EXPECT_EQ (threeWay.getIndex(), c.expectedIndex) << c.value;
    }
}

TEST (AudioParamChoiceSync, NonFiniteValuesAreIgnored)
{
    CountingCallback callback;
    // Starts at index 1, so a fallback to the first choice would show up as a change.
    AudioParamChoiceSync choice (&callback, "band1", "band 1", { "out", "in" }, 1);

    for (const float value : { nan, inf, -inf })
        choice.setValue (value);

    EXPECT_EQ (choice.getIndex(), 1);
    EXPECT_EQ (callback.calls, 0);
    // Text asked for NaN is that of the choice currently held.
    EXPECT_EQ (choice.getText (nan, 0), "in");
}

TEST (AudioParamFloatSync, SetValueStaysInRangeAndIgnoresNonFiniteValues)
{
    CountingCallback callback;
    FreqParam frequency (&callback, "lowfreq", "low freq", 20.0f, 20000.0f, 2000.0f);
    frequency.setSkew (0.5f);

    const std::pair<float, float> cases[] { { 1.5f, 20000.0f }, { -0.5f, 20.0f }, { 1.0f, 20000.0f }, { 0.0f, 20.0f } };
    for (const auto& [normalised, real] : cases)
    {
        frequency.setValue (normalised);
        EXPECT_EQ (frequency.getRealValue(), real) << normalised;
    }
    // Four sets, four calls: neither the construction nor setSkew reported anything.
    EXPECT_EQ (callback.calls, 4);

    for (const float value : { nan, inf, -inf })
        frequency.setValue (value);
    // The last case of the loop left 20 Hz, the value that the non-finite input must not disturb.
    EXPECT_EQ (frequency.getRealValue(), 20.0f);
    EXPECT_EQ (callback.calls, 4);
    EXPECT_EQ (frequency.getText (nan, 0), "20");
    EXPECT_EQ (frequency.getText (2.0f, 0), "20k0");
}

// A set is reported even if the value stays the same, so receivers cannot take a call as proof of
// a change. Both parameters share one callback: three calls from depth and two from band make
// five.
TEST (AudioParamFloatSync, EverySetValueReportsOnceEvenWithoutAChange)
{
    CountingCallback callback;
    AudioParamFloatSync depth (&callback, "depth", "depth", -60.0f, 60.0f, 3.0f);
    AudioParamChoiceSync band (&callback, "band1", "band 1", { "out", "in" }, 1);

    for (int i = 0; i < 3; ++i)
        depth.setValue (0.5f);
    EXPECT_EQ (callback.calls, 3);
    EXPECT_EQ (callback.last, &depth);
    EXPECT_TRUE (callback.lastFromSetValue);

    band.setValue (0.75f);
    band.setValue (0.75f);
    EXPECT_EQ (callback.calls, 5);
    EXPECT_EQ (callback.last, &band);
}

// The real value is start + length * normalised^(1 / skew). With skew 0.5 the exponent is 2, so
// 0.5 gives 20 + 19980 * 0.25 = 5015 Hz. The inverse takes the square root, so the default of 2000
// Hz is held as about 0.315.
TEST (AudioParamFloatSync, SkewedRangeFollowsItsLaw)
{
    CountingCallback callback;
    FreqParam frequency (&callback, "lowfreq", "low freq", 20.0f, 20000.0f, 2000.0f);
    frequency.setSkew (0.5f);
    frequency.setValue (0.5f);
    EXPECT_FLOAT_EQ (frequency.getRealValue(), 5015.0f);
    EXPECT_FLOAT_EQ (frequency.getDefaultValue(), std::sqrt ((2000.0f - 20.0f) / 19980.0f));
}

} // namespace
} // namespace velvra
