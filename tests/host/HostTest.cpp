// The built VST3 bundle and VST 2.4 library, loaded through JUCE's hosting code: identity, bus
// layouts, latency, parameters with their text forms, audio, host bypass and the state chunk.
#include "HostedPlugin.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velvra::test
{
namespace
{

// Runs the same checks against the built binary in each format. A test takes its format as a
// parameter and loads an instance of its own, so no plug-in state passes from one test to the
// next. The audio tests prepare the instance, feed it an impulse in blocks and look at where it
// comes out and how large it is. Where the two hosting interfaces differ, a test branches on
// format() or ends early for one of them.
constexpr int blockSize = 512;

// One expected parameter. A row's index is also the parameter's index in the list from
// pluginParameters, so inserting or moving a row shifts the expectations after it.
struct ParameterRow
{
    const char* name;
    // Compared with the current value's text on an untouched instance.
    const char* defaultText;
};

// Host order, as every host lists them.
const ParameterRow parameterRows[] {
    { "depth", "3.0" },          { "sharpness", "3.6" },     { "selectivity", "3.0" },  { "stereolink", "100" },
    { "low freq", "2k0" },       { "low q", "0.6" },         { "low", "in" },           { "band 1 freq", "4k0" },
    { "band 1 width", "2.0" },   { "band 1 sens", "6.0" },   { "band 1", "in" },        { "band 2 freq", "6k0" },
    { "band 2 width", "1.0" },   { "band 2 sens", "0.0" },   { "band 2", "in" },        { "band 3 freq", "9k0" },
    { "band 3 width", "1.0" },   { "band 3 sens", "0.0" },   { "band 3", "in" },        { "high freq", "16k0" },
    { "high q", "0.6" },         { "high", "in" },           { "trim", "0.0" },         { "wet", "100" },
    { "delta", "delta off" },    { "resolution", "normal" }, { "oversample", "off" },   { "bypass", "not bypassed" },
};
// Follows the table, which has 28 rows now; an int because JUCE's array sizes are compared with
// it.
constexpr int numPluginParameters = (int) std::size (parameterRows);

class HostedPlugin : public ::testing::TestWithParam<Format>
{
protected:
    Format format() const { return GetParam(); }

    // JUCE's VST 2.4 host only compares channel counts with the plug-in's pins, so a VST 2.4
    // layout is offered the way VST 2.4 hosts do it: as a speaker arrangement the plug-in may refuse.
    bool layoutAccepted (juce::AudioPluginInstance& instance, const juce::AudioChannelSet& input,
                         const juce::AudioChannelSet& output)
    {
        // VST3 can answer for one input and one output bus without changing the instance.
        if (format() == Format::vst3)
            return instance.checkBusesLayoutSupported ({ { input }, { output } });

        // Any set other than mono and stereo is sent as 5.1, so a new case with another layout
        // needs a branch of its own here.
        const auto arrangement = [] (const juce::AudioChannelSet& set) {
            Vst2::VstSpeakerArrangement result {};
            result.type = set == juce::AudioChannelSet::mono()     ? Vst2::kSpeakerArrMono
                          : set == juce::AudioChannelSet::stereo() ? Vst2::kSpeakerArrStereo
                                                                   : Vst2::kSpeakerArr51;
            result.numChannels = set.size();
            return result;
        };
        auto in = arrangement (input);
        auto out = arrangement (output);
        auto* effect = static_cast<Vst2::AEffect*> (instance.getPlatformSpecificData());
        // The input arrangement travels as an address in the integer argument and the output
        // arrangement in the pointer argument. A result other than zero means the plug-in accepted
        // them.
        return effect->dispatcher (effect, Vst2::effSetSpeakerArrangement, 0, (Vst2::VstIntPtr) &in, &out, 0.0f) != 0;
    }

    // Sends an impulse through a prepared instance and returns where each channel's output peaks
    // and how large that peak is; the rest of the output must stay silent.
    struct Peak
    {
        // Delay in samples counted from the impulse, not from the start of the output; it stays -1
        // when the output is all zero.
        int position = -1;
        float value = 0.0f;
        float largestElsewhere = 0.0f;
    };

    // Needs a stereo instance prepared for blockSize. With a latency of 4096 the impulse sent at
    // sample 37 comes out at sample 4133, which is index 37 of the block starting at 4096, so the
    // position is 4096 + 37 - 37 = 4096.
    std::array<Peak, 2> impulseResponse (juce::AudioPluginInstance& instance, int latency)
    {
        std::array<Peak, 2> peaks;
        const int impulseAt = 37;
        // Four blocks more than the latency leave room for the delayed impulse and for a stretch
        // after it that must be silent: 4096 + 2048 = 6144 samples, or 12 blocks.
        const int total = latency + 4 * blockSize;
        juce::MidiBuffer midi;
        for (int start = 0; start < total; start += blockSize)
        {
            // processBlock writes its output over the input, so each round starts from a cleared
            // buffer.
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.clear();
            if (start == 0)
            {
                // Different sizes and signs per channel make swapped, mixed or inverted channels
                // visible.
                buffer.setSample (0, impulseAt, 1.0f);
                buffer.setSample (1, impulseAt, -0.5f);
            }
            instance.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto value = buffer.getSample (c, i);
                    auto& peak = peaks[(size_t) c];
                    if (std::abs (value) > std::abs (peak.value))
                    {
                        // The peak so far is only the largest yet. When a larger sample replaces
                        // it, its size moves to largestElsewhere: with 0.1 first and 1.0 later,
                        // the result is a peak of 1.0 and 0.1 elsewhere.
                        peak.largestElsewhere = std::max (peak.largestElsewhere, std::abs (peak.value));
                        peak = { start + i - impulseAt, value, peak.largestElsewhere };
                    }
                    else
                        peak.largestElsewhere = std::max (peak.largestElsewhere, std::abs (value));
                }
        }
        return peaks;
    }
};

TEST_P (HostedPlugin, ReportsItsIdentity)
{
    const auto description = describePlugin (format());
    EXPECT_EQ (description.name, "velvra");
    EXPECT_EQ (description.manufacturerName, "tarnwick");
    // Only the start is compared, so a longer version string passes too.
    EXPECT_TRUE (description.version.startsWith ("1.1.4")) << description.version;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    // What follows reads the AEffect struct, which only a VST 2.4 instance has.
    if (format() == Format::vst3)
    {
        EXPECT_EQ (description.category, "Fx");
        return;
    }

    EXPECT_EQ (description.uniqueId, 0x566c7672) << "'Vlvr'";
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);
    const auto* effect = static_cast<const Vst2::AEffect*> (instance->getPlatformSpecificData());
    EXPECT_EQ (effect->uniqueID, 0x566c7672);
    // VST 2.4 carries the version as a plain integer, here the digits of 1.1.4.
    EXPECT_EQ (effect->version, 114);
    EXPECT_EQ (effect->numPrograms, 1);
    EXPECT_NE (effect->flags & Vst2::effFlagsProgramChunks, 0);
    EXPECT_EQ (effect->flags & Vst2::effFlagsIsSynth, 0);
}

TEST_P (HostedPlugin, AcceptsMonoAndStereoOnly)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);

    using Set = juce::AudioChannelSet;
    // 5.1 to 5.1 has matching sides and must still be refused, so a plug-in that only compares
    // input with output fails here.
    const struct
    {
        Set input, output;
        bool supported;
    } cases[] {
        { Set::stereo(), Set::stereo(), true }, { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },  { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (layoutAccepted (*instance, c.input, c.output), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

// The latency in samples doubles with the rate, so the delay in time stays the same: 4096 / 48000
// and 8192 / 96000 are both about 85.3 ms.
TEST_P (HostedPlugin, LatencyFollowsTheSampleRate)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);

    instance->prepareToPlay (48000.0, blockSize);
    EXPECT_EQ (instance->getLatencySamples(), 4096);
    instance->releaseResources();

    instance->setRateAndBufferSizeDetails (96000.0, blockSize);
    instance->prepareToPlay (96000.0, blockSize);
    // A VST3 plug-in reports the change through the host's message thread.
    waitFor ([&] { return instance->getLatencySamples() == 8192; },
             [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (10); });
    // The result of waitFor is not used, so this comparison decides whether the new latency
    // arrived.
    EXPECT_EQ (instance->getLatencySamples(), 8192);
    // The expected tail is 8192 / 44100, about 0.186 s, although the instance runs at 96000. The
    // tolerance of 1.0 for VST 2.4 lets a reported tail of zero pass.
    EXPECT_NEAR (instance->getTailLengthSeconds(), 8192.0 / 44100.0, format() == Format::vst3 ? 1.0e-3 : 1.0)
        << "VST 2.4 hosts do not hear of the tail";
    instance->releaseResources();
}

TEST_P (HostedPlugin, ExposesTheParametersWithNamesDefaultsAndTexts)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);

    const auto parameters = pluginParameters (*instance);
    // Fatal, because the loop below indexes both the list and the table up to this count.
    ASSERT_EQ (parameters.size(), numPluginParameters);
    EXPECT_EQ (instance->getParameters().size(), numPluginParameters + (format() == Format::vst3 ? 1 : 0))
        << "the VST3 wrapper adds its own bypass parameter";

    for (int i = 0; i < numPluginParameters; ++i)
    {
        const auto& row = parameterRows[i];
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (1024), row.name) << i;
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText) << row.name;
        EXPECT_TRUE (p->isAutomatable()) << row.name;
        // VST 2.4 has no call that asks for a parameter's default, so only VST3 can be checked.
        // The values are normalised and nothing has changed them yet.
        if (format() == Format::vst3)
        {
            EXPECT_EQ (p->getDefaultValue(), p->getValue()) << row.name;
        }
    }

    // VST 2.4 hosts can only show the current value's text; VST3 hosts also convert typed text.
    if (format() == Format::vst2)
        return;

    // Text forms, typed into the host and read back.
    const struct
    {
        const char* name;
        const char* text;
        // Differs from the typed text where a unit is accepted but not shown, as in "750 Hz" and
        // "750".
        const char* shown;
    } texts[] { { "depth", "-12.5", "-12.5" }, { "band 1 freq", "1k2", "1k2" }, { "band 2 freq", "750 Hz", "750" },
                { "wet", "40 %", "40" },       { "oversample", "4x", "4x" },    { "band 3", "out", "out" } };
    for (const auto& t : texts)
    {
        auto& p = findParameter (*instance, t.name);
        // Goes through both conversions: text to normalised value here, then value back to text in
        // the check.
        p.setValueNotifyingHost (p.getValueForText (t.text));
        EXPECT_EQ (p.getCurrentValueAsText(), t.shown) << t.name;
    }
}

TEST_P (HostedPlugin, DryImpulseComesOutOneLatencyLater)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);
    auto& wet = findParameter (*instance, "wet");
    // At zero wet only the delayed input should remain, which is why the checks below can demand
    // it to within 1.0e-6.
    wet.setValueNotifyingHost (0.0f);

    instance->prepareToPlay (48000.0, blockSize);
    const int latency = instance->getLatencySamples();
    ASSERT_EQ (latency, 4096);

    const auto peaks = impulseResponse (*instance, latency);
    EXPECT_EQ (peaks[0].position, latency);
    EXPECT_NEAR (peaks[0].value, 1.0f, 1.0e-6f);
    EXPECT_EQ (peaks[1].position, latency);
    EXPECT_NEAR (peaks[1].value, -0.5f, 1.0e-6f);
    EXPECT_LT (peaks[0].largestElsewhere, 1.0e-6f);
    EXPECT_LT (peaks[1].largestElsewhere, 1.0e-6f);
    instance->releaseResources();
}

TEST_P (HostedPlugin, ProcessesMonoAudio)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);
    // The default layout is stereo, so this must succeed before prepareToPlay; the buffers below
    // have a single channel.
    ASSERT_TRUE (instance->setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    findParameter (*instance, "wet").setValueNotifyingHost (0.0f);
    instance->prepareToPlay (48000.0, blockSize);

    juce::MidiBuffer midi;
    float found = 0.0f;
    int foundAt = -1;
    // Ten blocks in all. The impulse goes in at sample 0 and is expected as the first sample of
    // the ninth block, where start is 4096.
    for (int start = 0; start < 4096 + 2 * blockSize; start += blockSize)
    {
        juce::AudioBuffer<float> buffer (1, blockSize);
        buffer.clear();
        if (start == 0)
            buffer.setSample (0, 0, 1.0f);
        instance->processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
            if (std::abs (buffer.getSample (0, i)) > std::abs (found))
            {
                found = buffer.getSample (0, i);
                foundAt = start + i;
            }
    }
    EXPECT_EQ (foundAt, 4096);
    EXPECT_NEAR (found, 1.0f, 1.0e-6f);
    instance->releaseResources();
}

TEST_P (HostedPlugin, HostBypassGivesTheDelayedDrySignal)
{
    auto instance = loadPlugin (format());
    ASSERT_NE (instance, nullptr);
    // Full depth, fully wet: without the host's bypass the impulse would not come through as it went in.
    findParameter (*instance, "depth").setValueNotifyingHost (1.0f);
    instance->prepareToPlay (48000.0, blockSize);
    if (format() == Format::vst3)
    {
        ASSERT_NE (instance->getBypassParameter(), nullptr);
        // The plug-in has a "bypass" parameter of its own; this makes sure the test switches the
        // other one.
        ASSERT_NE (instance->getBypassParameter()->getName (1024), "bypass") << "the host bypass is the wrapper's own";
    }
    setHostBypass (*instance, format(), true);

    // Bypass must keep the latency, or the signal would shift in time against other tracks when a
    // host switches it.
    const auto peaks = impulseResponse (*instance, 4096);
    EXPECT_EQ (peaks[0].position, 4096);
    EXPECT_NEAR (peaks[0].value, 1.0f, 1.0e-6f);
    EXPECT_NEAR (peaks[1].value, -0.5f, 1.0e-6f);
    EXPECT_LT (peaks[0].largestElsewhere, 1.0e-6f);
    instance->releaseResources();
}

TEST_P (HostedPlugin, StateRestoresEveryParameterInAFreshInstance)
{
    auto original = loadPlugin (format());
    ASSERT_NE (original, nullptr);
    auto parameters = pluginParameters (*original);
    ASSERT_EQ (parameters.size(), numPluginParameters);
    for (int i = 0; i < numPluginParameters; ++i)
    {
        // Spreads the values over the range: index 0 gets 0.137, and index 7 gets 1.096, which
        // wraps to 0.096. A stepped parameter then moves to the middle of its step: with two
        // steps, 0.685 becomes (1 + 0.5) / 2 = 0.75. The upper limit on steps leaves out
        // continuous parameters that report a very large count.
        auto value = std::fmod (0.137f * (float) (i + 1), 1.0f);
        // A VST3 host keeps the value it sent, so a choice gets the value the plug-in publishes for it.
        if (const int steps = parameters[i]->getNumSteps(); steps > 1 && steps < 100)
            value = (std::floor (value * (float) steps) + 0.5f) / (float) steps;
        parameters[i]->setValueNotifyingHost (value);
    }

    juce::MemoryBlock chunk;
    original->getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    // A second instance starts from the defaults, so matching values must have come through the
    // chunk.
    auto restored = loadPlugin (format());
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (chunk.getData(), (int) chunk.getSize());
    const auto restoredParameters = pluginParameters (*restored);
    // Compared exactly, without a tolerance: the state must not round a value.
    for (int i = 0; i < numPluginParameters; ++i)
        EXPECT_EQ (restoredParameters[i]->getValue(), parameters[i]->getValue()) << parameterRows[i].name;
}

INSTANTIATE_TEST_SUITE_P (Vst3, HostedPlugin, ::testing::Values (Format::vst3));
INSTANTIATE_TEST_SUITE_P (Vst2, HostedPlugin, ::testing::Values (Format::vst2));

} // namespace
} // namespace velvra::test
