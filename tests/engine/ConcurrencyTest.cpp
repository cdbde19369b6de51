// The audio loop runs while other threads hammer every setter and read the display: under
// ThreadSanitizer this proves the hand-off race-free; everywhere it proves no value is lost.
#include "EngineDriver.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace velvra;
using namespace velvra::test;

namespace
{
    void hammerSetters (DspModule& engine, std::atomic<bool>& stop, std::atomic<long>& rounds, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        while (! stop.load())
        {
            automateRandomly (engine, random);
            engine.setOversampling ((int) (unit (random) * 3.0) % 3);
            engine.setResolution ((int) (unit (random) * 3.0) % 3);
            rounds.fetch_add (1);
        }
    }

    void readDisplay (DspModule& engine, std::atomic<bool>& stop, std::atomic<long>& reads)
    {
        while (! stop.load())
        {
            engine.refreshDisplay();
            const DspMatrix* gain = engine.getGainCurve();
            const DspMatrix* weighting = engine.getWeightingCurve();
            double sum = 0.0;
            for (int i = 0; i < gain->getNumColumns(); ++i)
                sum += gain->getValue (i, 0) + engine.getBinFrequency (i);
            for (int i = 0; i < weighting->getNumColumns(); ++i)
                sum += weighting->getValue (i, 0);
            if (weighting->getNumColumns() > 0)
                EXPECT_EQ (weighting->getNumColumns(), gain->getNumColumns()) << "one consistent snapshot";
            EXPECT_TRUE (std::isfinite (sum));
            reads.fetch_add (1);
        }
    }
}

TEST (Concurrency, SettersAndDisplayRunBesideTheAudioLoop)
{
    VelvraModule engine (defaultEngineConstants);
    engine.prepare (48000.0, 256, 2);

    std::atomic<bool> stop { false };
    std::atomic<long> reads { 0 }, roundsA { 0 }, roundsB { 0 };
    std::thread setterA (hammerSetters, std::ref (engine), std::ref (stop), std::ref (roundsA), 1u);
    std::thread setterB (hammerSetters, std::ref (engine), std::ref (stop), std::ref (roundsB), 2u);
    std::thread display (readDisplay, std::ref (engine), std::ref (stop), std::ref (reads));

    Signal audio = noise (2, 256, 0.5);
    int block = 0;
    bool finite = true;
    const auto playBlock = [&]
    {
        // The audio thread is a setter too: hosts apply automation inside the process call.
        engine.setBandFrequency (block % 5, 500.0 + 20.0 * block);
        engine.setSharpness ((block % 10) / 10.0);
        processBlock (engine, audio, 0, 256, block % 17 == 0, bothDrives[block % 2]);
        for (auto& channel : audio)
            for (auto& x : channel)
                finite = finite && std::isfinite (x);
        ++block;
    };
    // The audio loop goes on until every other thread has worked beside it many times over,
    // however the machine schedules them.
    const bool allRan = waitFor ([&] { return ! finite || (block >= 300 && reads >= 100 && roundsA >= 100 && roundsB >= 100); },
                                 playBlock);

    stop = true;
    setterA.join();
    setterB.join();
    display.join();
    ASSERT_TRUE (finite) << "block " << block;
    EXPECT_TRUE (allRan) << reads << " reads, " << roundsA << " and " << roundsB << " setter rounds in " << block << " blocks";

    // Values set while the audio thread reconfigures are not lost: the last one of each wins.
    auto finalBands = [] (DspModule& e) {
        for (int band = 0; band < 5; ++band)
        {
            e.setBandFrequency (band, 1000.0 + 1500.0 * band);
            e.setBandWidth (band, 0.4 + 0.1 * band);
            e.setBandSensitivity (band, band - 2.0);
            e.setBandEnabled (band, band != 3);
        }
        e.setOversampling (1);
        e.setResolution (2);
    };
    std::thread late ([&] { finalBands (engine); });
    for (int block = 0; block < 20; ++block)
    {
        engine.setOversampling (block % 3);
        processBlock (engine, audio, 0, 256);
    }
    late.join();
    engine.setOversampling (1); // the audio thread's own choice changes above may have come last
    engine.beginBlock();
    EXPECT_EQ (engine.getFftSize(), 8192);
    EXPECT_EQ (engine.getHop(), 256);

    VelvraModule reference (defaultEngineConstants);
    reference.prepare (48000.0, 256, 2);
    finalBands (reference);
    reference.beginBlock();
    engine.refreshDisplay();
    reference.refreshDisplay();
    const DspMatrix& a = *engine.getWeightingCurve();
    const DspMatrix& b = *reference.getWeightingCurve();
    ASSERT_EQ (a.getNumColumns(), b.getNumColumns());
    for (int i = 0; i < a.getNumColumns(); ++i)
        ASSERT_EQ (a.getValue (i, 0), b.getValue (i, 0)) << i;
}
