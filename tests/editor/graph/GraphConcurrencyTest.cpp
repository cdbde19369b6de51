// The graph ticking and painting on the message thread while the audio thread runs the engine
// (with oversampling and resolution switching) and a third thread automates the bands. Under
// ThreadSanitizer this proves the display hand-off race-free; everywhere it proves that each
// paint draws one consistent snapshot that nobody changes underneath it.
#include "GraphFixture.h"
#include "../../WaitFor.h"

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace velvra::test
{
namespace
{

struct SnapshotState
{
    int bins = 0;
    int weightingColumns = 0;
    double sum = 0.0;
    float nyquist = 0.0f;

    bool operator== (const SnapshotState&) const = default;
};

SnapshotState read (const DisplaySnapshot& s)
{
    SnapshotState state;
    if (s.gain == nullptr)
        return state;
    state.bins = s.gain->getNumColumns();
    state.weightingColumns = s.weighting->getNumColumns();
    for (int i = 0; i < state.bins; ++i)
        state.sum += s.gain->getValue (i, 0);
    for (int i = 0; i < state.weightingColumns; ++i)
        state.sum += s.weighting->getValue (i, 0);
    state.nyquist = state.bins > 0 ? s.binFrequency (state.bins - 1) : 0.0f;
    return state;
}

using GraphConcurrency = RunningGraphFixture;

TEST_F (GraphConcurrency, PaintsOneConsistentSnapshotWhileTheEngineRunsAndTheBandsMove)
{
    prepare();
    makeGraph();
    std::atomic<bool> stop { false };
    auto& params = processor.getVelvraParameters();

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        std::mt19937 random (1);
        std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
        for (int block = 0; ! stop.load(); ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, noise (random));
            if (block % 7 == 0)
                params.oversample->setValue ((float) (block / 7 % 3) / 2.0f);
            if (block % 11 == 0)
                params.resolution->setValue ((float) (block / 11 % 3) / 2.0f);
            processor.processBlock (buffer, midi);
        }
    });

    std::thread automation ([&]
    {
        std::mt19937 random (2);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        while (! stop.load())
        {
            const auto band = (size_t) (random() % VelvraParameters::numBands);
            params.bandFrequency[band]->setValueNotifyingHost (unit (random));
            params.bandWidth[band]->setValueNotifyingHost (unit (random));
            if (params.bandSensitivity[band] != nullptr)
                params.bandSensitivity[band]->setValueNotifyingHost (unit (random));
            params.bandEnabled[band]->setValueNotifyingHost (unit (random) < 0.8f ? 1.0f : 0.0f);
        }
    });

    // Painting goes on until the audio thread has switched the layout under it a few times and
    // a good number of paints have raced the other threads, however slowly they run.
    juce::Image image (juce::Image::ARGB, width, height, true);
    std::vector<int> binCountsSeen;
    int paints = 0;
    const auto paintOnce = [&]
    {
        graph->timerCallback();
        const auto before = read (graph->getSnapshot());
        ASSERT_GT (before.bins, 0);
        if (before.weightingColumns > 0)
            ASSERT_EQ (before.weightingColumns, before.bins) << "curves of one layout";
        ASSERT_FLOAT_EQ (before.nyquist, 22050.0f) << "bin frequencies of the same layout";

        {
            juce::Graphics g (image);
            graph->paintEntireComponent (g, true);
        }
        ASSERT_EQ (read (graph->getSnapshot()), before) << "nothing changed what the paint read";
        if (binCountsSeen.empty() || binCountsSeen.back() != before.bins)
            binCountsSeen.push_back (before.bins);
        ++paints;
    };
    const bool sawLayoutsChange = waitFor ([&] { return HasFatalFailure() || (binCountsSeen.size() >= 4 && paints >= 20); },
                                           paintOnce);

    stop = true;
    audio.join();
    automation.join();
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_TRUE (sawLayoutsChange) << "the layouts changed while painting: " << binCountsSeen.size() << " seen in " << paints << " paints";
    for (auto p : pathPoints (graph->getReductionCurve().getPath()))
        ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
}

} // namespace
} // namespace velvra::test
