// The frequency graph's cost per 33 ms frame on the software renderer, at the editor's graph
// size of 505 x 400, over a running engine: one tick (display snapshot, layer ticks, repaint
// requests) and one paint of all four layers, as the message thread does at 30 frames per second.
// Defaults (48 kHz, no oversampling, 2049 bins) against the most bins the graph can meet
// (96 kHz, 4x oversampling, ultra resolution: 16385 bins); "moving" also rebuilds the cached
// weighting curve every frame, as while a band is dragged or automated.
// Run: scripts/with-xvfb build/dev/bench/velvra_graph_bench
#include "graph/VelvraGraph.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace
{

using namespace velvra;

constexpr int graphWidth = 505, graphHeight = 400;

struct NoBandEditor : BandEditorTarget
{
    void setBandParameters (AudioParamFloatSync*, AudioParamFloatSync*, AudioParamFloatSync*, AudioParamChoiceSync*,
                            const juce::Colour&) override {}
    void setBandCaptions (juce::String, juce::String, juce::String) override {}
};

// A prepared plug-in that has processed a second of noise with a steady partial, and its graph.
struct Setup
{
    explicit Setup (bool heaviest)
    {
        const double rate = heaviest ? 96000.0 : 48000.0;
        const auto& parameters = processor.getVelvraParameters();
        if (heaviest)
        {
            parameters.oversample->setValue (1.0f);
            parameters.resolution->setValue (1.0f);
        }
        processor.setPlayConfigDetails (2, 2, rate, 512);
        processor.prepareToPlay (rate, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        std::mt19937 random (7);
        std::uniform_real_distribution<float> white (-0.1f, 0.1f);
        for (int block = 0; block < (int) rate / 512; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, white (random) + 0.3f * (float) std::sin (0.21 * (block * 512 + i)));
            processor.processBlock (buffer, midi);
        }

        graph.setBounds (0, 0, graphWidth, graphHeight);
        graph.setVisible (true);
        graph.stopTimer();
        graph.timerCallback();
    }

    void paint()
    {
        juce::Graphics g (image);
        graph.paintEntireComponent (g, true);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    VelvraAudioProcessor processor;
    NoBandEditor bandEditor;
    VelvraGraph graph { processor, bandEditor };
    juce::Image image { juce::Image::ARGB, graphWidth, graphHeight, true, juce::SoftwareImageType() };
};

const char* label (benchmark::State& state)
{
    return state.range (0) != 0 ? "96 kHz, 4x oversampling, ultra resolution" : "48 kHz, defaults";
}

// The share of one core that the graph takes at 30 frames per second, from the time of the run.
template <typename Frame>
void runFrames (benchmark::State& state, Frame&& frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["core_at_30fps_%"] = elapsed.count() / (double) state.iterations() * 30.0 * 100.0;
    state.SetLabel (label (state));
}

void frame (benchmark::State& state)
{
    Setup setup (state.range (0) != 0);
    runFrames (state, [&]
    {
        setup.graph.timerCallback();
        setup.paint();
    });
}

void frameWhileABandMoves (benchmark::State& state)
{
    Setup setup (state.range (0) != 0);
    auto* frequency = setup.processor.getVelvraParameters().bandFrequency[2];
    int step = 0;
    runFrames (state, [&]
    {
        frequency->setValueNotifyingHost (0.3f + 0.001f * (float) (step++ % 200));
        setup.graph.timerCallback();
        setup.paint();
    });
}

void tick (benchmark::State& state)
{
    Setup setup (state.range (0) != 0);
    for (auto _ : state)
        setup.graph.timerCallback();
    state.SetLabel (label (state));
}

} // namespace

BENCHMARK (frame)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (frameWhileABandMoves)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (tick)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
