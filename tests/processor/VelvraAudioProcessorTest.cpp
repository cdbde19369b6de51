// The audio processor: latency, engine creation and hand-over, the parameter to setter mapping,
// the block drive, layouts and identity values.
#include "RecordingEngine.h"
#include "VelvraAudioProcessor.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace velvra
{
namespace
{

using test::EngineCall;
using test::EngineLog;
using test::RecordingEngine;

// Counts only the host notifications whose details flag a latency change. Notifications about
// other things, such as parameter info, leave the counter alone, so a test can assert that a
// prepare told the host nothing new.
class LatencyListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        latencyChanges += details.latencyChanged ? 1 : 0;
    }
    int latencyChanges = 0;
};

class ProcessorWithRecordingEngine : public ::testing::Test
{
protected:
    // Looks a parameter up by its string ID. An unknown ID throws, so a mistyped name in a test
    // ends as a failure naming that ID. The search relies on the processor's parameters being of
    // the kind that carries an ID.
    juce::AudioProcessorParameter& byId (const juce::String& id)
    {
        for (auto* parameter : processor.getParameters())
            if (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID == id)
                return *parameter;
        throw std::invalid_argument (id.toStdString());
    }

    // Gives input and output the same channel set. The assertion returns from this helper only, so
    // after a refused layout the calling test still runs on, already marked as failed. Tests call
    // this before prepareToPlay when the engine is to be prepared for that layout.
    void setLayout (const juce::AudioChannelSet& set)
    {
        ASSERT_TRUE (processor.setBusesLayout ({ { set }, { set } }));
    }

    // Runs one block of the given size and channels, each sample holding its channel number + 1.
    juce::AudioBuffer<float> runBlock (int channels, int samples, bool hostBypassed = false)
    {
        // With 1.0 on the left and 2.0 on the right, a test can tell swapped channels apart, and
        // can tell untouched input from the recording engine's fixed output of 0.25.
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), (float) c + 1.0f, samples);
        juce::MidiBuffer midi;
        // Cleared just before the block, so calls logged by an earlier prepareToPlay do not count
        // and index 0 of the log is the first call this block makes.
        log.calls.clear();
        log.blockCalls.clear();
        if (hostBypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        return buffer;
    }

    int count (const std::string& name) const
    {
        // The whole name must match, so counting "processFrame" leaves out "processFrameBypassed",
        // and likewise for the two popSample names.
        return (int) std::count_if (log.calls.begin(), log.calls.end(), [&] (const EngineCall& c) { return c.name == name; });
    }

    // Must be declared before the processor. The factory and the engines it builds hold references
    // to this log, and members are destroyed in reverse order, so the processor and its engine go
    // first.
    EngineLog log;
    VelvraAudioProcessor processor { RecordingEngine::factory (log) };
};

TEST_F (ProcessorWithRecordingEngine, LatencyFollowsTheSampleRate)
{
    EXPECT_EQ (processor.getLatencySamples(), 4096) << "reported before the first prepare";

    // The switch from 4096 to 8192 lies just above 48001 Hz: that rate still gets the short
    // latency, while 48001.5 gets the long one.
    const std::pair<double, int> cases[] { { 44100.0, 4096 }, { 48000.0, 4096 }, { 48001.0, 4096 },
                                           { 48001.5, 8192 }, { 88200.0, 8192 }, { 96000.0, 8192 } };
    for (const auto& [rate, latency] : cases)
    {
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), latency) << rate;
        // The tail is a constant in seconds, about 0.186, and does not follow the rate the way the
        // latency does.
        EXPECT_EQ (processor.getTailLengthSeconds(), 8192.0 / 44100.0) << rate;
    }
}

TEST_F (ProcessorWithRecordingEngine, HostHearsOnlyOfLatencyChanges)
{
    LatencyListener listener;
    processor.addListener (&listener);

    // 48000 Hz gives 4096 samples, which the processor already reports from construction, so
    // neither the first prepare nor the repeat may notify the host. Only the later move to 96000
    // Hz, with 8192 samples, is a change.
    processor.prepareToPlay (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (listener.latencyChanges, 0);

    processor.prepareToPlay (96000.0, 512);
    EXPECT_EQ (listener.latencyChanges, 1);

    // The listener is a local and dies before the fixture's processor, which would otherwise keep
    // a dangling pointer to it.
    processor.removeListener (&listener);
}

TEST_F (ProcessorWithRecordingEngine, FirstPrepareCreatesPreparesHandsOverAndPreparesAgain)
{
    processor.prepareToPlay (48000.0, 256);

    std::vector<EngineCall> expected { { "construct" }, { "prepare", 2, 48000.0, 256 } };
    // The order in which the hand-over sends the current parameter values, 28 setters in all. The
    // number is the band, or the choice index for resolution and oversampling, or -1 where the
    // setter takes neither. Bands 0 and 4 have no sensitivity setter.
    const std::vector<std::pair<const char*, int>> setters {
        { "setDepth", -1 }, { "setSharpness", -1 }, { "setSelectivity", -1 }, { "setStereoLink", -1 },
        { "setTrim", -1 }, { "setMix", -1 },
        { "setBandFrequency", 0 }, { "setBandWidth", 0 }, { "setBandEnabled", 0 },
        { "setBandFrequency", 1 }, { "setBandWidth", 1 }, { "setBandSensitivity", 1 }, { "setBandEnabled", 1 },
        { "setBandFrequency", 2 }, { "setBandWidth", 2 }, { "setBandSensitivity", 2 }, { "setBandEnabled", 2 },
        { "setBandFrequency", 3 }, { "setBandWidth", 3 }, { "setBandSensitivity", 3 }, { "setBandEnabled", 3 },
        { "setBandFrequency", 4 }, { "setBandWidth", 4 }, { "setBandEnabled", 4 },
        { "setDelta", -1 }, { "setResolution", 0 }, { "setOversampling", 0 }, { "setBypass", -1 },
    };
    // Construct and prepare, 28 setters, then the second prepare: 31 calls. This has to be an
    // ASSERT, because the loop below indexes the log by position and a shorter log would be read
    // past its end.
    ASSERT_EQ (log.calls.size(), 2 + setters.size() + 1);
    for (size_t i = 0; i < setters.size(); ++i)
    {
        EXPECT_EQ (log.calls[i + 2].name, setters[i].first) << i;
        EXPECT_EQ (log.calls[i + 2].band, setters[i].second) << i;
    }
    EXPECT_EQ (log.calls[0], expected[0]);
    EXPECT_EQ (log.calls[1], expected[1]);
    EXPECT_EQ (log.calls.back(), expected[1]);
    EXPECT_NE (processor.getEngine(), nullptr);

    // A later prepare reuses the engine: one prepare call with the new rate and block size, no
    // second construction and no setters sent again.
    log.calls.clear();
    processor.prepareToPlay (44100.0, 128);
    EXPECT_EQ (log.calls, (std::vector<EngineCall> { { "prepare", 2, 44100.0, 128 } }));
    EXPECT_EQ (log.constructed, 1);
}

TEST_F (ProcessorWithRecordingEngine, DefaultsReachTheEngineInItsUnits)
{
    processor.prepareToPlay (48000.0, 256);
    // Returns the value of the first matching call. When there is none the result is NaN, which
    // fails both the near and the equal comparisons, so a missing setter call cannot pass as a
    // default.
    const auto find = [this] (const std::string& name, int band) {
        for (const auto& call : log.calls)
            if (call.name == name && call.band == band)
                return call.value;
        return std::nan ("");
    };
    EXPECT_NEAR (find ("setDepth", -1), 3.0, 1.0e-5);
    EXPECT_NEAR (find ("setSharpness", -1), 0.36, 1.0e-6);
    EXPECT_NEAR (find ("setBandFrequency", 0), 2000.0, 1.0e-2);
    EXPECT_NEAR (find ("setBandSensitivity", 1), 6.0, 1.0e-5);
    EXPECT_EQ (find ("setBandEnabled", 4), 1.0);
    EXPECT_EQ (find ("setBypass", -1), 0.0);
}

// One row of the mapping table: a parameter, the 0 to 1 value a host would set, and the engine
// call it must cause. For choice parameters the expected index sits in the call's band field and
// its value stays 0.
struct MappingCase
{
    const char* id;
    float normalised;
    EngineCall expected;
};

TEST_F (ProcessorWithRecordingEngine, EveryParameterReachesItsSetter)
{
    // The engine has to exist first, since parameter changes made before the first prepare reach
    // no setter.
    processor.prepareToPlay (48000.0, 256);

    // Depth and trim are linear: trim at 0.25 is -12 + 0.25 * 24 = -6. Frequency is not: band2freq
    // at 0.5 gives 5015, which is 20 + 0.25 * 19980, so halfway on the control is a quarter of the
    // range. Switches are tried at 0.25 and 0.75, either side of the middle, and oversampling at
    // 5/6 must round up to its last choice, 2.
    const MappingCase cases[] {
        { "depth", 0.5f, { "setDepth", -1, 0.0 } },          { "depth", 0.0f, { "setDepth", -1, -60.0 } },
        { "depth", 1.0f, { "setDepth", -1, 60.0 } },         { "sharpness", 0.75f, { "setSharpness", -1, 0.75 } },
        { "selectivity", 0.25f, { "setSelectivity", -1, 0.25 } }, { "stereolink", 0.5f, { "setStereoLink", -1, 0.5 } },
        { "trim", 1.0f, { "setTrim", -1, 12.0 } },           { "trim", 0.25f, { "setTrim", -1, -6.0 } },
        { "wet", 1.0f, { "setMix", -1, 1.0 } },              { "wet", 0.0f, { "setMix", -1, 0.0 } },
        { "lowfreq", 1.0f, { "setBandFrequency", 0, 20000.0 } }, { "band3freq", 0.0f, { "setBandFrequency", 3, 20.0 } },
        { "band2freq", 0.5f, { "setBandFrequency", 2, 5015.0 } },
        { "lowq", 1.0f, { "setBandWidth", 0, 1.0 } },        { "band1width", 1.0f, { "setBandWidth", 1, 3.0 } },
        { "highq", 0.0f, { "setBandWidth", 4, 0.1 } },       { "band2sens", 0.0f, { "setBandSensitivity", 2, -12.0 } },
        { "band3sens", 0.5f, { "setBandSensitivity", 3, 0.0 } },
        { "lowband", 0.0f, { "setBandEnabled", 0, 0.0 } },   { "band2", 0.25f, { "setBandEnabled", 2, 0.0 } },
        { "band1", 0.75f, { "setBandEnabled", 1, 1.0 } },    { "high", 0.75f, { "setBandEnabled", 4, 1.0 } },
        { "delta", 0.75f, { "setDelta", -1, 1.0 } },         { "bypass", 0.75f, { "setBypass", -1, 1.0 } },
        { "bypass", 0.25f, { "setBypass", -1, 0.0 } },       { "resolution", 0.5f, { "setResolution", 1 } },
        { "oversample", 5.0f / 6.0f, { "setOversampling", 2 } }, { "oversample", 0.0f, { "setOversampling", 0 } },
    };
    for (const auto& c : cases)
    {
        log.calls.clear();
        byId (c.id).setValue (c.normalised);
        // The setter must run inside setValue, on the calling thread, and exactly once. The
        // assertion also guards the front() call below.
        ASSERT_EQ (log.calls.size(), 1u) << c.id;
        const auto& call = log.calls.front();
        EXPECT_EQ (call.name, c.expected.name) << c.id;
        EXPECT_EQ (call.band, c.expected.band) << c.id;
        // The tolerance grows with the expected value, so 20000 may be off by 2.0, while anything
        // up to 1 in size is held to 1.0e-4.
        EXPECT_NEAR (call.value, c.expected.value, 1.0e-4 * std::max (1.0, std::abs (c.expected.value))) << c.id;
    }
}

TEST_F (ProcessorWithRecordingEngine, WithoutPrepareThereIsNoEngine)
{
    // Parameter changes, reset and a block must all be harmless before the first prepare: the
    // audio passes through unchanged, the channel count stays 0 and nothing builds an engine on
    // demand.
    byId ("depth").setValue (0.1f);
    processor.reset();
    const auto buffer = runBlock (2, 64);
    EXPECT_EQ (buffer.getSample (0, 10), 1.0f);
    EXPECT_EQ (buffer.getSample (1, 63), 2.0f);
    EXPECT_EQ (processor.getEngine(), nullptr);
    EXPECT_EQ (processor.getNumChannels(), 0);
    EXPECT_EQ (log.constructed, 0);
}

TEST (VelvraAudioProcessor, ConstructedAndDestroyedWithoutPrepareCreatesNoEngine)
{
    EngineLog log;
    {
        // The inner scope destroys the processor before the check, so an engine built by the
        // destructor would be counted too. That is why the fixture is not used here.
        VelvraAudioProcessor processor (RecordingEngine::factory (log));
    }
    EXPECT_EQ (log.constructed, 0);
}

TEST_F (ProcessorWithRecordingEngine, ChangesDuringEngineCreationAreKept)
{
    // One change while the new engine is first prepared (before the hand-over), one while it
    // is prepared again (after the hand-over, before any other thread can see it).
    int prepares = 0;
    log.onPrepare = [&] {
        ++prepares;
        if (prepares == 1)
            byId ("band2").setValue (0.25f);
        if (prepares == 2)
            byId ("oversample").setValue (1.0f);
    };
    processor.prepareToPlay (48000.0, 256);

    // Searches from the end, because a setter may be sent more than once and only the last call
    // decides what the engine is left with. No match gives an empty call, so the oversampling
    // check compares the name; its 2 is the choice index for a value of 1.0.
    const auto last = [this] (const std::string& name, int band) {
        for (auto it = log.calls.rbegin(); it != log.calls.rend(); ++it)
            if (it->name == name && it->band == band)
                return *it;
        return EngineCall {};
    };
    EXPECT_EQ (last ("setBandEnabled", 2).value, 0.0);
    EXPECT_EQ (last ("setOversampling", 2).name, "setOversampling");
}

TEST_F (ProcessorWithRecordingEngine, ChangesFromAnotherThreadDuringCreationAreKept)
{
    std::atomic<bool> stop { false };
    std::atomic<int> writes { 0 };
    std::thread writer ([&] {
        // A write is counted only after setValue has returned, so the counter stands for finished
        // changes.
        for (float v = 0.0f; ! stop; v = v > 0.9f ? 0.0f : v + 0.01f, ++writes)
            byId ("wet").setValue (v);
    });
    // The engine's creation lasts until the writer has changed the value many times over.
    log.onPrepare = [&] {
        // Each of the two prepares waits for 100 further finished writes. This needs setValue to
        // keep returning on the writer thread while prepareToPlay is still under way on this one.
        const int before = writes;
        test::waitFor ([&] { return writes >= before + 100; }, [] { std::this_thread::yield(); });
    };
    processor.prepareToPlay (48000.0, 256);
    // The writer must be joined before the log is read: the loop below goes through the calls
    // without taking the log's mutex.
    stop = true;
    writer.join();

    // Whatever the writer did last has reached the engine.
    const auto expected = (double) byId ("wet").getValue();
    // Lies outside the 0 to 1 mix range, so a log without any setMix call fails the comparison.
    double lastMix = -1.0;
    for (const auto& call : log.calls)
        if (call.name == "setMix")
            lastMix = call.value;
    EXPECT_EQ (lastMix, expected);
}

TEST_F (ProcessorWithRecordingEngine, StereoBlockPushesLeftThenRightAndOnlyTheRightDecides)
{
    processor.prepareToPlay (48000.0, 256);
    // A due frame reported for the left channel alone must be ignored. At that moment the right
    // sample of the pair has not been pushed yet.
    log.frameDue = [] (int channel) { return channel == 0; };
    runBlock (2, 8);
    EXPECT_EQ (count ("processFrame"), 0);

    log.frameDue = [] (int channel) { return channel == 1; };
    const auto output = runBlock (2, 8);
    EXPECT_EQ (count ("processFrame"), 8);
    EXPECT_EQ (log.calls[0].name, "beginBlock");
    EXPECT_EQ (log.calls[1], (EngineCall { "pushSample", 0, 1.0 }));
    EXPECT_EQ (log.calls[2], (EngineCall { "pushSample", 1, 2.0 }));
    EXPECT_EQ (log.calls[3].name, "processFrame");
    // One beginBlock plus 8 samples of three calls each (push left, push right, processFrame) fill
    // indices 0 to 24, so the first pop is at 25. All pushes of a block come before its pops.
    EXPECT_EQ (log.calls[8 * 3 + 1], (EngineCall { "popSample", 0 }));
    EXPECT_EQ (log.calls[8 * 3 + 2], (EngineCall { "popSample", 1 }));
    EXPECT_EQ (output.getSample (0, 7), 0.25f);
    EXPECT_EQ (output.getSample (1, 7), 0.25f);
}

TEST_F (ProcessorWithRecordingEngine, MonoBlockDrivesChannelZero)
{
    setLayout (juce::AudioChannelSet::mono());
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getNumChannels(), 1);

    // With a frame due on each push, the log shows that in mono channel 0 takes over the deciding
    // role that the right channel has in stereo.
    log.frameDue = [] (int) { return true; };
    const auto output = runBlock (1, 4);
    EXPECT_EQ (log.names(), (std::vector<std::string> { "beginBlock", "pushSample", "processFrame", "pushSample",
                                                        "processFrame", "pushSample", "processFrame", "pushSample",
                                                        "processFrame", "popSample", "popSample", "popSample",
                                                        "popSample" }));
    EXPECT_EQ (output.getSample (0, 3), 0.25f);
}

TEST_F (ProcessorWithRecordingEngine, HostBypassRunsTheBypassedFrameAndOutput)
{
    processor.prepareToPlay (48000.0, 256);
    log.frameDue = [] (int channel) { return channel == 1; };
    runBlock (2, 4, true);
    EXPECT_EQ (count ("processFrameBypassed"), 4);
    EXPECT_EQ (count ("processFrame"), 0);
    // Popping is per channel, so 4 stereo samples give 8 pops, whereas frames are processed once
    // per sample pair. The zero counts show that no call takes the normal path.
    EXPECT_EQ (count ("popSampleBypassed"), 8);
    EXPECT_EQ (count ("popSample"), 0);
}

TEST_F (ProcessorWithRecordingEngine, EmptyBlockOnlyBeginsTheBlock)
{
    processor.prepareToPlay (48000.0, 256);
    // beginBlock comes even without samples, but nothing is pushed, popped or processed.
    runBlock (2, 0);
    EXPECT_EQ (log.names(), (std::vector<std::string> { "beginBlock" }));
}

TEST_F (ProcessorWithRecordingEngine, BlockOfOtherChannelsThanPreparedPassesUnchanged)
{
    setLayout (juce::AudioChannelSet::mono());
    processor.prepareToPlay (48000.0, 256);
    // The layout changes with no new prepare, so the engine is still set up for one channel when a
    // two-channel block arrives. The block is then left out of the engine's sample calls and keeps
    // its input.
    setLayout (juce::AudioChannelSet::stereo());

    const auto output = runBlock (2, 16);
    EXPECT_EQ (log.names(), (std::vector<std::string> { "beginBlock" }));
    EXPECT_EQ (output.getSample (0, 5), 1.0f);
    EXPECT_EQ (output.getSample (1, 5), 2.0f);
}

TEST_F (ProcessorWithRecordingEngine, LongerBlockThanPreparedIsDrivenInPieces)
{
    processor.prepareToPlay (48000.0, 4);
    runBlock (2, 10);
    // Pieces of 4, 4 and 2 samples: each pushes its samples before popping them.
    EXPECT_EQ (log.blockCalls, (std::vector<int> { 4, 4, 2 }));
    EXPECT_EQ (count ("pushSample"), 20);
    EXPECT_EQ (count ("popSample"), 20);
    // Index 0 is beginBlock, the first piece's 8 pushes take 1 to 8 and its 8 pops 9 to 16, so
    // index 17 starts the second piece. That it is a push also shows that beginBlock runs once for
    // the whole block and not once for each piece.
    EXPECT_EQ (log.calls[1 + 8].name, "popSample");
    EXPECT_EQ (log.calls[1 + 16].name, "pushSample");
}

TEST_F (ProcessorWithRecordingEngine, ResetReachesThePreparedEngine)
{
    processor.prepareToPlay (48000.0, 256);
    log.calls.clear();
    processor.reset();
    EXPECT_EQ (log.names(), (std::vector<std::string> { "reset" }));
}

TEST_F (ProcessorWithRecordingEngine, OnlyMonoAndStereoLayoutsAreSupported)
{
    using Set = juce::AudioChannelSet;
    // Input and output must match and be mono or stereo. Equal layouts are not enough, as the
    // quadraphonic and 5.1 rows show, and neither side may be disabled.
    const struct
    {
        Set input, output;
        bool supported;
    } cases[] {
        { Set::mono(), Set::mono(), true },          { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },       { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },   { Set::stereo(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false }, { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported ({ { c.input }, { c.output } }), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

TEST_F (ProcessorWithRecordingEngine, AaxPluginIdsPerLayout)
{
    using Set = juce::AudioChannelSet;
    // Each combination of layout and AudioSuite use has its own ID. AAX hosts identify a plug-in
    // by these numbers, so they have to stay as they are for existing sessions to find it.
    const struct
    {
        Set input, output;
        bool audioSuite;
        juce::int32 id;
    } cases[] {
        { Set::mono(), Set::mono(), false, 0x6a636161 },     { Set::mono(), Set::mono(), true, 0x6a796161 },
        { Set::stereo(), Set::stereo(), false, 0x6a636162 }, { Set::stereo(), Set::stereo(), true, 0x6a796162 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.getAAXPluginIDForMainBusConfig (c.input, c.output, c.audioSuite), c.id);
}

TEST_F (ProcessorWithRecordingEngine, IdentityAndPrograms)
{
    EXPECT_EQ (processor.getName(), "velvra");
    EXPECT_EQ (VelvraAudioProcessor::getProductName(), "velvra");
    EXPECT_EQ (VelvraAudioProcessor::getManufacturerName(), "tarnwick");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    // Equals the number of setters sent at the first prepare, one for each parameter. Adding a
    // parameter means updating this count and that list together.
    EXPECT_EQ (processor.getParameters().size(), 28);
}

// The real engine behind the processor: at mix 0 the output is the input, one frame later.
TEST (VelvraAudioProcessor, DryImpulseComesOutOneFrameLater)
{
    VelvraAudioProcessor processor;
    // Set before the prepare, so the dry mix reaches the new engine with the other parameter
    // values at the hand-over.
    for (auto* parameter : processor.getParameters())
        if (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID == "wet")
            parameter->setValue (0.0f);
    processor.prepareToPlay (48000.0, 512);
    const int latency = processor.getLatencySamples();

    // At 48000 Hz the latency is 4096, so 10 blocks run. The impulse at 100 is due at 4196, which
    // is sample 100 of block 8, and block 9 still checks the silence after it.
    const int blocks = latency / 512 + 2;
    const int impulseAt = 100;
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        // A new JUCE buffer holds undefined samples, and blocks after the first must feed silence.
        buffer.clear();
        if (block == 0)
        {
            // The channels differ in sign and size, so a swap or a mix between them would show in
            // the output.
            buffer.setSample (0, impulseAt, 1.0f);
            buffer.setSample (1, impulseAt, -0.5f);
        }
        processor.processBlock (buffer, midi);
        for (int i = 0; i < 512; ++i)
        {
            // Positions count from the start of the first block. Each output sample is checked, so
            // a second copy of the impulse or a leak before its time fails as surely as a wrong
            // delay.
            const bool due = block * 512 + i == impulseAt + latency;
            EXPECT_NEAR (buffer.getSample (0, i), due ? 1.0f : 0.0f, 1.0e-6f) << block * 512 + i;
            EXPECT_NEAR (buffer.getSample (1, i), due ? -0.5f : 0.0f, 1.0e-6f) << block * 512 + i;
        }
    }
}

} // namespace
} // namespace velvra
