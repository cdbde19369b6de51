// Frame processing end to end: the measure, gains, stereo link, minimum-phase filter, levels,
// the bypassed frame, and robustness against hostile input and automation.
#include "EngineDriver.h"
#include "MinimumPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <limits>

using namespace velvra;
using namespace velvra::test;

namespace
{
    // A tuning whose measure is always zero: the gains are exactly 1 and the wet path is the
    // windowed, overlap-added input.
    constexpr EngineConstants flatConstants = [] {
        EngineConstants k = defaultEngineConstants;
        k.tiltScale = 0;
        return k;
    }();

    // Compares a[i] with scale * b[i - shift], starting at index from. The indices are unsigned,
    // so from must be at least shift or i - shift wraps round, and b needs at least a.size() -
    // shift samples. With from and shift both 4096 the first pair is a[4096] and b[0].
    double largestDifference (const std::vector<double>& a, const std::vector<double>& b, size_t from, size_t shift, double scale = 1.0)
    {
        double worst = 0.0;
        for (size_t i = from; i < a.size(); ++i)
            worst = std::max (worst, std::abs (a[i] - scale * b[i - shift]));
        return worst;
    }

    std::vector<double> gainCurveOf (VelvraModule& engine)
    {
        // The refresh has to come before the read so that the curve reflects the audio processed
        // so far. The row is then copied, so the result stays valid when the engine moves on or
        // goes out of scope.
        engine.refreshDisplay();
        const DspMatrix& g = *engine.getGainCurve();
        return { g.getRowPointer (0), g.getRowPointer (0) + g.getNumColumns() };
    }
}

TEST (MinimumPhase, FirstOrderZeroAndConstantGain)
{
    // Sizes where the cepstrum of the zero (a^k / k) has decayed far below the tolerance.
    for (const int n : { 64, 512, 4096 })
    {
        // A real signal of n samples has n / 2 + 1 distinct bins, 33 for n = 64. At that smallest
        // size the cepstrum term at k = 32 is 0.5^32 / 32, about 7e-12, which is under the 1e-10
        // tolerance below.
        const int bins = n / 2 + 1;
        DspMatrix gains, response;
        gains.setSize (bins, 2);
        // Each bin takes two neighbouring columns, real part then imaginary part: n + 2 = 2 * (n /
        // 2 + 1), so 66 columns for 33 bins. The two rows carry two independent curves.
        response.setSize (n + 2, 2);

        constexpr double a = 0.5, g = 0.3;
        for (int k = 0; k < bins; ++k)
        {
            // The zero lies at 0.5, inside the unit circle, so h is minimum phase already and must
            // come back with its phase, although only its power goes in: 0.25 at bin 0, where h =
            // 0.5, and 2.25 at bin n / 2, where h = 1.5.
            const std::complex<double> h = 1.0 - a * std::polar (1.0, -6.283185307179586 * k / n);
            gains.setValue (std::norm (h), k, 0);
            // Gains are powers, so a constant 0.3 must come out as the real amplitude sqrt (0.3),
            // about 0.548, with no phase at all.
            gains.setValue (g, k, 1);
        }

        makeMinimumPhase (gains, response, n);

        for (int k = 0; k < bins; ++k)
        {
            const std::complex<double> h = 1.0 - a * std::polar (1.0, -6.283185307179586 * k / n);
            ASSERT_NEAR (response.getValue (2 * k, 0), h.real(), 1e-10) << n << " bin " << k;
            ASSERT_NEAR (response.getValue (2 * k + 1, 0), h.imag(), 1e-10) << n << " bin " << k;
            ASSERT_NEAR (response.getValue (2 * k, 1), std::sqrt (g), 1e-12);
            ASSERT_NEAR (response.getValue (2 * k + 1, 1), 0.0, 1e-12);
        }
    }
}

TEST (FrameProcessing, SilenceStaysExactlySilentWithUnityGain)
{
    VelvraModule engine (defaultEngineConstants);
    engine.prepare (48000.0, 256, 2);
    const Signal out = process (engine, silence (2, 20000), 256);
    for (const auto& channel : out)
        for (const double x : channel)
            ASSERT_EQ (x, 0.0);
    for (const double g : gainCurveOf (engine))
        ASSERT_EQ (g, 1.0);
}

TEST (FrameProcessing, SteadySineDipsTheGainCurveAtItsBin)
{
    for (const double hertz : { 1500.0, 3000.0, 7000.0 })
    {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (48000.0, 256, 1);
        process (engine, sine (1, 30000, hertz, 48000.0, 0.5), 256);

        const auto gains = gainCurveOf (engine);
        // Comparisons with a NaN are false, so a NaN gain fails here too, before min_element has
        // to order the values.
        for (const double g : gains)
            ASSERT_TRUE (g > 0.0 && g <= 1.0) << g;
        const auto lowest = std::min_element (gains.begin(), gains.end()) - gains.begin();
        // The expected bin is frequency / rate * transform size. With 4096 points 1500 Hz falls on
        // bin 128, while 7000 Hz falls between bins at 597.3, so some tolerance is needed.
        EXPECT_NEAR ((double) lowest, hertz / 48000.0 * engine.getFftSize(), 2.0) << hertz;
        EXPECT_LT (gains[(size_t) lowest], 0.9);
    }
}

TEST (FrameProcessing, ZeroMeasureGivesTheDelayedInputAtEveryResolution)
{
    for (const int resolution : { 0, 1, 2 })
        for (const int oversampling : { 0, 2 })
        {
            VelvraModule engine (flatConstants);
            // Both choices are set before prepare, which then builds the engine with them. Set
            // afterwards, they would wait for the next beginBlock.
            engine.setResolution (resolution);
            engine.setOversampling (oversampling);
            engine.prepare (44100.0, 256, 2);
            const int frameLength = engine.getFrameLength();

            const Signal in = sine (2, 20000, 440.0, 44100.0, 1.0);
            const Signal out = process (engine, in, 256);
            EXPECT_LT (largestDifference (out[0], in[0], (size_t) frameLength, (size_t) frameLength), 3e-4)
                << "resolution " << resolution << " oversampling " << oversampling;
        }
}

TEST (FrameProcessing, TrimScalesTheWetPathAndDepthLeavesItsLevel)
{
    const Signal in = noise (1, 20000, 0.5);
    // Every run gets a fresh engine, so no delay line or gain state carries over from one setting
    // to the next.
    auto run = [&] (const EngineConstants& k, double trim, double depth) {
        VelvraModule engine (k);
        engine.prepare (48000.0, 256, 1);
        engine.setTrim (trim);
        engine.setDepth (depth);
        return process (engine, in, 256)[0];
    };

    const auto reference = run (flatConstants, 0.0, 0.0);
    const double gain = std::pow (10.0, -6.0 / 20.0);
    EXPECT_LT (largestDifference (run (flatConstants, -6.0, 0.0), reference, 0, 0, gain), 1e-12);
    // With a zero measure there is nothing for the depth to act on, so even 24 and -40 must
    // reproduce the reference.
    EXPECT_LT (largestDifference (run (flatConstants, 0.0, 24.0), reference, 0, 0), 1e-12);
    EXPECT_LT (largestDifference (run (flatConstants, 0.0, -40.0), reference, 0, 0), 1e-12);

    VelvraModule shallow (defaultEngineConstants), deep (defaultEngineConstants);
    for (auto* e : { &shallow, &deep })
        e->prepare (48000.0, 256, 1);
    shallow.setDepth (-20.0);
    deep.setDepth (20.0);
    const Signal tone = sine (1, 20000, 2000.0, 48000.0, 0.5);
    process (shallow, tone, 256);
    process (deep, tone, 256);
    const auto a = gainCurveOf (shallow), b = gainCurveOf (deep);
    EXPECT_LT (*std::min_element (b.begin(), b.end()), *std::min_element (a.begin(), a.end()));
}

TEST (FrameProcessing, BypassedAndProcessedFramesJoinWithoutASeam)
{
    VelvraModule engine (flatConstants);
    engine.prepare (48000.0, 256, 1);
    const int frameLength = engine.getFrameLength();
    const Signal in = sine (1, 40000, 300.0, 48000.0, 0.8);
    Signal out = in;

    // The bypass flag flips every 20 blocks: blocks 0 to 19 are processed, 20 to 39 bypassed. A
    // full stretch is 5120 samples, longer than the 4096-sample frame, so both paths are heard
    // alone between the joins. The last block holds only 40000 - 156 * 256 = 64 samples.
    for (int start = 0, block = 0; start < 40000; start += 256, ++block)
        processBlock (engine, out, start, std::min (256, 40000 - start), (block / 20) % 2 == 1);

    EXPECT_LT (largestDifference (out[0], in[0], (size_t) frameLength, (size_t) frameLength), 3e-4);

    for (const double g : gainCurveOf (engine))
        ASSERT_EQ (g, 1.0);
}

TEST (FrameProcessing, StereoLinkTable)
{
    // The channels need different tones: with identical channels linking would change nothing, and
    // the check for a difference at link 0.5 and 1 could not pass.
    const Signal in = [] {
        Signal s = sine (2, 30000, 2500.0, 48000.0, 0.4);
        const Signal other = sine (1, 30000, 6100.0, 48000.0, 0.4);
        s[1] = other[0];
        return s;
    }();

    std::vector<double> meanOfMono;
    Signal monoOut (2);
    for (int ch = 0; ch < 2; ++ch)
    {
        VelvraModule mono (defaultEngineConstants);
        mono.prepare (48000.0, 256, 1);
        monoOut[(size_t) ch] = process (mono, Signal { in[(size_t) ch] }, 256)[0];
        const auto g = gainCurveOf (mono);
        // The first curve is copied and the second averaged into it, so gains of 0.6 and 1.0 give
        // 0.8. This running form is a true mean for two channels only.
        if (meanOfMono.empty())
            meanOfMono = g;
        else
            for (size_t i = 0; i < g.size(); ++i)
                meanOfMono[i] = (g[i] + meanOfMono[i]) * 0.5;
    }

    for (const double link : { 0.0, 0.5, 1.0 })
    {
        VelvraModule stereo (defaultEngineConstants);
        stereo.prepare (48000.0, 256, 2);
        stereo.setStereoLink (link);
        const Signal out = process (stereo, in, 256);

        // The displayed curve is the mean over both channels, and it must be the same at each link
        // tried: linking moves gains towards each other without moving their mean.
        const auto g = gainCurveOf (stereo);
        for (size_t i = 0; i < g.size(); ++i)
            ASSERT_NEAR (g[i], meanOfMono[i], 1e-12) << "link " << link;

        const double difference = largestDifference (out[0], monoOut[0], 0, 0);
        if (link == 0.0)
            EXPECT_EQ (difference, 0.0) << "unlinked channels are processed on their own";
        else
            EXPECT_GT (difference, 1e-6) << "linked channels share their gains";
    }
}

TEST (FrameProcessing, ThreeChannelsAreProcessedAloneAndLeaveTheGainCurve)
{
    const Signal in = noise (3, 20000, 0.5, 7);
    VelvraModule engine (defaultEngineConstants);
    engine.prepare (48000.0, 256, 3);
    const Signal out = process (engine, in, 256);

    for (int ch = 0; ch < 3; ++ch)
    {
        VelvraModule mono (defaultEngineConstants);
        mono.prepare (48000.0, 256, 1);
        EXPECT_EQ (process (mono, Signal { in[(size_t) ch] }, 256)[0], out[(size_t) ch]) << ch;
    }
    // The curve keeps the unity values it has after prepare, since frames of three channels do not
    // write to it.
    for (const double g : gainCurveOf (engine))
        ASSERT_EQ (g, 1.0);
}

TEST (FrameProcessing, NonFiniteInputLeavesNoTrace)
{
    for (const double bad : { std::nan (""), std::numeric_limits<double>::infinity() })
    {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (48000.0, 256, 2);
        const int frameLength = engine.getFrameLength();
        Signal in = noise (2, 40000, 0.3);
        constexpr int at = 5000;
        in[0][at] = bad;
        const Signal out = process (engine, in, 256);

        // The bad sample still passes through at its delayed place, 5000 + 4096 = 9096 here.
        EXPECT_FALSE (std::isfinite (out[0][(size_t) (at + frameLength)]));
        // Frames that held the bad sample can reach one more frame length past that place. From
        // 5000 + 2 * 4096 + 1 = 13193 on, finite output in both channels shows that no state has
        // kept it.
        for (size_t i = (size_t) (at + 2 * frameLength + 1); i < out[0].size(); ++i)
            ASSERT_TRUE (std::isfinite (out[0][i]) && std::isfinite (out[1][i])) << i;
        for (const double g : gainCurveOf (engine))
            ASSERT_TRUE (std::isfinite (g));
    }
}

class Robustness : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P (Robustness, NoiseAndSquaresUnderRandomAutomationStayFinite)
{
    const auto [oversampling, resolution] = GetParam();
    // Each parameter pair gets its own fixed seed, 1234 to 1242, so a failure can be repeated. The
    // generator lives outside the loops, so each rate and signal sees a different stretch of the
    // sequence.
    std::mt19937 random (1234u + (unsigned) (oversampling * 3 + resolution));
    std::uniform_real_distribution<double> unit (0.0, 1.0);

    for (const double fs : { 44100.0, 96000.0 })
    {
        const int length = (int) fs / 2;
        Signal square = silence (2, length);
        // The sign flips every 37 samples, a period of 74, which is about 596 Hz at 44100.
        for (int i = 0; i < length; ++i)
            square[0][(size_t) i] = square[1][(size_t) i] = (i / 37) % 2 == 0 ? 1.0 : -1.0;

        for (const Signal& in : { noise (2, length, 1.0), square })
        {
            VelvraModule engine (defaultEngineConstants);
            engine.setOversampling (oversampling);
            engine.setResolution (resolution);
            engine.prepare (fs, 256, 2);
            Signal audio = in;

            for (int start = 0; start < length; start += 256)
            {
                automateRandomly (engine, random);
                processBlock (engine, audio, start, std::min (256, length - start), unit (random) < 0.05);
            }

            for (const auto& channel : audio)
                for (const double x : channel)
                    ASSERT_TRUE (std::isfinite (x)) << fs;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryChoice, Robustness, ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Values (0, 1, 2)));
