// The engine's lifecycle, delay, output routing, reconfiguration and setters.
#include "EngineDriver.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using namespace velvra;
using namespace velvra::test;

namespace
{
    // The comparison is strict: 48001 still gives 4096 and 48002 gives 8192, which is why both
    // rates are among the parameters below. A NaN rate compares false and would give 4096.
    int expectedFrameLength (double fs) { return fs > 48001.0 ? 8192 : 4096; }

    struct Routing
    {
        const char* name;
        double mix;
        bool softBypass;
        bool hostBypassed;
    };

    // Three separate ways to an output that is purely the delayed input. The two bypass rows keep
    // the mix at 1, so wet signal would show up if the bypass did not take effect.
    constexpr Routing dryRoutings[] = {
        { "mix 0", 0.0, false, false },
        { "soft bypass", 1.0, true, false },
        { "host bypass", 1.0, false, true },
    };
}

// The parameters are sample rate, oversampling and resolution, in that order. Neither of the two
// choices may alter the delay, which depends on the rate alone.
class ImpulseDelay : public ::testing::TestWithParam<std::tuple<double, int, int>>
{
};

TEST_P (ImpulseDelay, ComesOutExactlyOneFrameLaterAndNowhereElse)
{
    const auto [fs, oversampling, resolution] = GetParam();
    const int frameLength = expectedFrameLength (fs);
    constexpr int impulseAt = 1000;

    for (const Drive drive : bothDrives)
    for (const auto& routing : dryRoutings)
    {
        VelvraModule engine (defaultEngineConstants);
        engine.setOversampling (oversampling);
        engine.setResolution (resolution);
        engine.prepare (fs, 512, 2);
        engine.setMix (routing.mix);
        engine.setBypass (routing.softBypass);
        ASSERT_EQ (engine.getFrameLength(), frameLength);

        // The tail of 3000 samples after the delayed impulse leaves room to catch a late echo.
        Signal in = silence (2, impulseAt + frameLength + 3000);
        in[0][impulseAt] = 1.0;
        // A different value in the second channel exposes swapped or mixed channels, which equal
        // impulses would hide.
        in[1][impulseAt] = -0.5;
        const Signal out = process (engine, in, 512, routing.hostBypassed, drive);

        for (size_t i = 0; i < out[0].size(); ++i)
        {
            // At 48000 this is sample 1000 + 4096 = 5096. The comparisons are exact because the
            // dry path only delays and must not round.
            const bool atDelay = (int) i == impulseAt + frameLength;
            ASSERT_EQ (out[0][i], atDelay ? 1.0 : 0.0) << routing.name << ", " << nameOf (drive) << " at " << i;
            ASSERT_EQ (out[1][i], atDelay ? -0.5 : 0.0) << routing.name << ", " << nameOf (drive) << " at " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndChoices, ImpulseDelay,
                          ::testing::Combine (::testing::Values (44100.0, 48000.0, 48001.0, 48002.0, 96000.0),
                                              ::testing::Values (0, 1, 2), ::testing::Values (0, 1, 2)));

TEST (VelvraModule, OutputRoutingTable)
{
    constexpr double fs = 48000.0;
    const Signal in = noise (2, 30000, 0.5);

    auto run = [&] (double mix, bool delta, bool softBypass, bool hostBypassed) {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (fs, 256, 2);
        engine.setMix (mix);
        engine.setDelta (delta);
        engine.setBypass (softBypass);
        return process (engine, in, 256, hostBypassed);
    };

    // The two pure signals serve as the basis for the whole table: each case is predicted as a
    // weighted sum of them, so the test needs no model of the processing itself.
    const Signal dry = run (0.0, false, false, false);
    const Signal wet = run (1.0, false, false, false);

    struct Case
    {
        double mix;
        bool delta, softBypass, hostBypassed;
        // For mix 0.25 the shares are 0.75 and 0.25. With delta they are 1 and -1, the difference
        // between dry and wet.
        double dryShare, wetShare; // expected = dryShare × dry + wetShare × wet
    };
    const Case cases[] = {
        { 0.25, false, false, false, 0.75, 0.25 },
        { 0.25, true, false, false, 1.0, -1.0 },  // delta ignores the mix
        { 1.0, true, true, false, 1.0, 0.0 },     // soft bypass before delta
        { 0.5, true, false, true, 1.0, 0.0 },     // host bypass before everything
        { 0.5, false, true, true, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        const Signal out = run (c.mix, c.delta, c.softBypass, c.hostBypassed);
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < out[0].size(); ++i)
                ASSERT_NEAR (out[(size_t) ch][i], c.dryShare * dry[(size_t) ch][i] + c.wetShare * wet[(size_t) ch][i], 1e-12)
                    << "mix " << c.mix << " delta " << c.delta << " soft " << c.softBypass << " host " << c.hostBypassed;
    }

    // A silent wet path would satisfy the table as well, so its energy is checked separately. The
    // sum starts at 10000, more than two frames in, past the initial delay.
    double wetEnergy = 0.0;
    for (size_t i = 10000; i < wet[0].size(); ++i)
        wetEnergy += wet[0][i] * wet[0][i];
    EXPECT_GT (wetEnergy, 1.0) << "the wet path carries the processed signal";
}

TEST (VelvraModule, AfterPrepareTheDisplayShowsUnityGainAndOneWeightingBuild)
{
    for (const double fs : { 44100.0, 96000.0 })
    {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (fs, 256, 2);
        engine.refreshDisplay();

        const int bins = engine.getFftSize() / 2 + 1;
        ASSERT_NE (engine.getWeightingCurve(), nullptr);
        EXPECT_EQ (engine.getWeightingCurve()->getNumColumns(), bins);
        // The count shows that prepare built the weighting once, and that refreshing the display
        // did not build it again.
        EXPECT_EQ (engine.getWeightingCurve()->getChangeCount(), 1);
        ASSERT_EQ (engine.getGainCurve()->getNumColumns(), bins);
        for (int i = 0; i < bins; ++i)
            ASSERT_EQ (engine.getGainCurve()->getValue (i, 0), 1.0);
        // The last bin lies at half the rate, so 44100 gives 22050.
        EXPECT_FLOAT_EQ (engine.getBinFrequency (engine.getFftSize() / 2), (float) (fs / 2));
        EXPECT_EQ (engine.getBinFrequency (0), 0.0f);
    }
}

TEST (VelvraModule, ChoiceChangesApplyAtTheNextBeginBlockOnly)
{
    VelvraModule engine (defaultEngineConstants);
    engine.prepare (48000.0, 256, 1);
    // With the mix at 0 the output is the exact delayed input, so the impulse at the end can be
    // compared without a tolerance.
    engine.setMix (0.0);
    ASSERT_EQ (engine.getFftSize(), 4096);
    ASSERT_EQ (engine.getHop(), 1024);

    engine.setOversampling (2);
    engine.setResolution (1);
    EXPECT_EQ (engine.getFftSize(), 4096) << "a setter alone changes nothing";

    engine.beginBlock();
    // The transform grows from 4096 to 16384 points and the hop shrinks from 1024 to 512. That
    // gives 16384 / 2 + 1 = 8193 weighting columns, and the count stands at 1 because the rebuild
    // starts it afresh.
    EXPECT_EQ (engine.getFftSize(), 16384);
    EXPECT_EQ (engine.getHop(), 512);
    engine.refreshDisplay();
    EXPECT_EQ (engine.getWeightingCurve()->getNumColumns(), 8193);
    EXPECT_EQ (engine.getWeightingCurve()->getChangeCount(), 1);

    // A second beginBlock must not rebuild: an impulse already in the delay line survives it.
    Signal in = silence (1, 6000);
    in[0][10] = 1.0;
    processBlock (engine, in, 0, 100);
    // The impulse went in with the first 100 samples, so a rebuild at this point would clear it
    // from the delay line.
    engine.beginBlock();
    for (int start = 100; start < 6000; start += 100)
        processBlock (engine, in, start, 100);
    // The delay is still 4096, the frame length, although the transform is now four times as long.
    EXPECT_EQ (in[0][10 + 4096], 1.0);
}

TEST (VelvraModule, SettersBeforePrepareEqualTheSameSettersAfterIt)
{
    auto applySettings = [] (DspModule& e) {
        e.setDepth (12.0);
        e.setSelectivity (0.7);
        e.setSharpness (0.2);
        e.setStereoLink (0.3);
        e.setTrim (-3.0);
        e.setMix (0.8);
        e.setBandFrequency (1, 3000.0);
        e.setBandWidth (1, 1.5);
        e.setBandSensitivity (1, 9.0);
        e.setBandEnabled (3, false);
        e.setBandFrequency (4, 12000.0);
        e.setOversampling (1);
        e.setResolution (2);
    };

    VelvraModule before (defaultEngineConstants), after (defaultEngineConstants);
    // One engine receives the settings before prepare and must keep them through it. The other
    // receives them afterwards, so its oversampling and resolution are still pending until a block
    // begins. Both must end up in the same state before the first sample is processed.
    applySettings (before);
    before.prepare (44100.0, 256, 2);
    after.prepare (44100.0, 256, 2);
    applySettings (after);

    const Signal in = noise (2, 20000, 0.3) ;
    const Signal a = process (before, in, 256);
    const Signal b = process (after, in, 256);
    // Whole signals are compared bit for bit, so a setting that was rounded or converted
    // differently along one of the two paths would show.
    EXPECT_EQ (a, b);

    before.refreshDisplay();
    after.refreshDisplay();
    for (int i = 0; i < before.getWeightingCurve()->getNumColumns(); ++i)
        ASSERT_EQ (before.getWeightingCurve()->getValue (i, 0), after.getWeightingCurve()->getValue (i, 0));
}

TEST (VelvraModule, ChangeCountFollowsEveryBandCall)
{
    VelvraModule engine (defaultEngineConstants);
    engine.setBandFrequency (2, 5000.0); // before prepare: leaves no trace
    engine.prepare (48000.0, 256, 1);

    auto count = [&] {
        engine.refreshDisplay();
        return engine.getWeightingCurve()->getChangeCount();
    };
    EXPECT_EQ (count(), 1);
    engine.setBandEnabled (0, true); // unchanged flag still rebuilds
    EXPECT_EQ (count(), 2);
    engine.setBandFrequency (1, 2500.0);
    engine.setBandWidth (1, 1.0);
    engine.setBandSensitivity (1, 3.0);
    // Three calls without a refresh between them still add three, 2 + 3 = 5: builds are counted
    // per call, not merged until the next display.
    EXPECT_EQ (count(), 5);
    engine.prepare (48000.0, 256, 1);
    EXPECT_EQ (count(), 1);
}

TEST (VelvraModule, DepthBeyondItsRangeActsAsTheLimit)
{
    const Signal in = sine (1, 20000, 3000.0, 48000.0, 0.5);
    auto run = [&] (double depth) {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (48000.0, 256, 1);
        engine.setDepth (depth);
        return process (engine, in, 256);
    };
    // Depth is limited to -60 and 60, so 200 acts as 60 and -1e9 as -60. The last check makes sure
    // that depth has an effect here; otherwise the two equalities would prove nothing.
    EXPECT_EQ (run (60.0), run (200.0));
    EXPECT_EQ (run (-60.0), run (-1.0e9));
    EXPECT_NE (run (60.0), run (0.0));
}

TEST (VelvraModule, NonFiniteSettingsAreIgnored)
{
    const Signal in = noise (2, 20000, 0.5);
    VelvraModule reference (defaultEngineConstants), tested (defaultEngineConstants);
    reference.prepare (48000.0, 256, 2);
    tested.prepare (48000.0, 256, 2);

    const double nan = std::nan ("");
    const double inf = std::numeric_limits<double>::infinity();
    // A trim of -inf would give a gain of exactly 0, which is finite, so checking the resulting
    // gain is not enough: the setting itself has to be refused and the former value kept.
    for (const double bad : { nan, inf, -inf })
    {
        tested.setDepth (bad);
        tested.setSelectivity (bad);
        tested.setSharpness (bad);
        tested.setStereoLink (bad);
        tested.setTrim (bad);
        tested.setMix (bad);
        for (int band = 0; band < 5; ++band)
        {
            tested.setBandFrequency (band, bad);
            tested.setBandWidth (band, bad);
            tested.setBandSensitivity (band, bad);
        }
    }
    tested.setTrim (1.0e6); // its gain overflows: ignored too

    const Signal a = process (reference, in, 256);
    const Signal b = process (tested, in, 256);
    EXPECT_EQ (a, b);
}

TEST (VelvraModule, UnusableSampleRatesAndLongBlocksStaySafe)
{
    struct Case
    {
        double fs;
        int blockSize;
    };
    // The first four rates fall back to the short frame and must still run. The last two cases
    // pass blocks far longer than a frame, so one call has to carry several frames.
    const Case cases[] = { { 0.0, 256 }, { -44100.0, 256 }, { std::nan (""), 256 }, { 1.0, 256 },
                           { 44100.0, 100000 }, { 8000.0, 20000 } };

    for (const auto& c : cases)
    {
        VelvraModule engine (defaultEngineConstants);
        engine.prepare (c.fs, c.blockSize, 1);
        engine.setMix (0.0);
        const int frameLength = engine.getFrameLength();
        ASSERT_EQ (frameLength, 4096) << c.fs;

        // Three times the longer of block and frame gives 12288 samples for blocks of 256 and
        // 300000 for blocks of 100000, so there is plenty of output left after the delay.
        Signal in = noise (1, 3 * std::max (c.blockSize, frameLength), 0.5);
        const Signal out = process (engine, in, c.blockSize);
        for (size_t i = (size_t) frameLength; i < out[0].size(); ++i)
            ASSERT_EQ (out[0][i], in[0][i - (size_t) frameLength]) << "rate " << c.fs << " block " << c.blockSize << " at " << i;
    }
}
