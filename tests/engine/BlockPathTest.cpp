// The block call against the per-sample calls: the same input and the same setting changes
// between blocks give the same output bits and the same frames, for every routing, choice and
// block size.
#include "EngineDriver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <tuple>

using namespace velvra;
using namespace velvra::test;

namespace
{
    struct RoutingStep
    {
        const char* name;
        double mix;
        bool delta, softBypass, hostBypassed;
    };

    // Cycled through block by block, so that every block size meets each routing and each change.
    constexpr RoutingStep routingSteps[] = {
        { "mix 0", 0.0, false, false, false },       { "mix 0.3", 0.3, false, false, false },
        { "mix 1", 1.0, false, false, false },       { "delta", 0.3, true, false, false },
        { "soft bypass", 0.3, false, true, false },  { "host bypass", 0.3, false, false, true },
    };

    // The lowest rate keeps the rings short, so that the signal wraps every ring more than once.
    constexpr double sampleRate = 8000.0;
    constexpr int preparedMaximum = 4700;
    constexpr int blockSizes[] = { 1, 7, 256, 4096, preparedMaximum };
    constexpr int signalLength = 30000;

    std::uint64_t bits (double x) { return std::bit_cast<std::uint64_t> (x); }

    void apply (DspModule& engine, const RoutingStep& step)
    {
        engine.setMix (step.mix);
        engine.setDelta (step.delta);
        engine.setBypass (step.softBypass);
    }

    // The gain curve is the last frame's: equal curves mean the frames ran on the same input.
    void expectSameLastFrame (VelvraModule& a, VelvraModule& b, int position)
    {
        a.refreshDisplay();
        b.refreshDisplay();
        const DspMatrix& x = *a.getGainCurve();
        const DspMatrix& y = *b.getGainCurve();
        ASSERT_EQ (x.getNumColumns(), y.getNumColumns());
        for (int i = 0; i < x.getNumColumns(); ++i)
            ASSERT_EQ (bits (x.getValue (i, 0)), bits (y.getValue (i, 0))) << "bin " << i << " after " << position;
    }
}

class BlockPath : public ::testing::TestWithParam<std::tuple<int, int, int>>
{
};

TEST_P (BlockPath, GivesThePerSampleOutputBitForBitWithFramesAtTheSamePositions)
{
    const auto [oversampling, resolution, channels] = GetParam();
    Signal input = noise (channels, signalLength, 0.4);
    const Signal partial = sine (channels, signalLength, 1250.0, sampleRate, 0.3);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < signalLength; ++i)
            input[(size_t) ch][(size_t) i] += partial[(size_t) ch][(size_t) i];

    for (const int blockSize : blockSizes)
    {
        VelvraModule perSample (defaultEngineConstants), block (defaultEngineConstants);
        for (VelvraModule* engine : { &perSample, &block })
        {
            engine->setOversampling (oversampling);
            engine->setResolution (resolution);
            engine->prepare (sampleRate, preparedMaximum, channels);
        }

        Signal expected = input, actual = input;
        // With the shortest blocks the curves are compared a few times per hop rather than per sample.
        const int curveEvery = std::max (1, 64 / blockSize);
        int step = 0;
        for (int start = 0; start < signalLength; start += blockSize, ++step)
        {
            const RoutingStep& routing = routingSteps[(size_t) step % std::size (routingSteps)];
            apply (perSample, routing);
            apply (block, routing);
            const int count = std::min (blockSize, signalLength - start);
            processBlock (perSample, expected, start, count, routing.hostBypassed, Drive::perSample);
            processBlock (block, actual, start, count, routing.hostBypassed, Drive::block);

            for (int ch = 0; ch < channels; ++ch)
                for (int i = start; i < start + count; ++i)
                    ASSERT_EQ (bits (actual[(size_t) ch][(size_t) i]), bits (expected[(size_t) ch][(size_t) i]))
                        << "blocks of " << blockSize << ", " << routing.name << ", channel " << ch << ", sample " << i;
            if (step % curveEvery == 0)
                expectSameLastFrame (perSample, block, start + count);
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (StereoAtEveryChoice, BlockPath,
                          ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Values (0, 1, 2), ::testing::Values (2)));
INSTANTIATE_TEST_SUITE_P (Mono, BlockPath, ::testing::Values (std::make_tuple (0, 0, 1), std::make_tuple (2, 2, 1)));

TEST (BlockPath, LeavesABlockOfMoreChannelsThanPreparedAsItCame)
{
    VelvraModule unprepared (defaultEngineConstants), mono (defaultEngineConstants);
    mono.prepare (48000.0, 64, 1);
    for (VelvraModule* engine : { &unprepared, &mono })
    {
        const Signal input = noise (2, 64, 0.5);
        Signal audio = input;
        processBlock (*engine, audio, 0, 64, false, Drive::block);
        EXPECT_EQ (audio, input);
    }
}
