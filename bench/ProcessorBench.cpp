// The whole plug-in's processBlock next to the engine it drives, on the same engine and settings:
// stereo, 48 kHz, 256-sample blocks, at the default and the heaviest settings. The difference is
// the cost of the block drive (the float/double conversion around the engine's block call).
#include "VelvraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

using velvra::DspModule;
using velvra::VelvraAudioProcessor;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// A prepared plug-in and one block of noise with a steady partial, refilled before every run.
struct Setup
{
    explicit Setup (bool heaviest)
    {
        if (heaviest)
        {
            const auto& parameters = processor.getVelvraParameters();
            parameters.oversample->setValue (1.0f);
            parameters.resolution->setValue (1.0f);
        }
        processor.prepareToPlay (sampleRate, blockSize);

        std::mt19937 random (7);
        std::uniform_real_distribution<float> white (-0.1f, 0.1f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (c, i, white (random) + 0.2f * (float) std::sin (0.157 * i));
    }

    void refill() { buffer.makeCopyOf (input, true); }

    VelvraAudioProcessor processor;
    juce::AudioBuffer<float> input { 2, blockSize };
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
};

// The engine driven directly through its block call, on a double copy of the block made
// beforehand, so that only the processor's conversion and piece loop are left out.
void driveEngine (DspModule& engine, double* const* channels)
{
    engine.beginBlock();
    engine.processBlock (channels, 2, blockSize, false);
}

// One block lasts 256 / 48000 s = 5333 us of audio; the time per iteration against that is the load.
void setLabel (benchmark::State& state)
{
    state.SetLabel (state.range (0) != 0 ? "4x oversampling, ultra resolution" : "defaults");
}

void engineAlone (benchmark::State& state)
{
    Setup setup (state.range (0) != 0);
    auto& engine = *setup.processor.getEngine();
    juce::ScopedNoDenormals noDenormals; // as the plug-in does, so only the block drive differs
    std::vector<double> lanes (2 * (size_t) blockSize);
    double* const channels[2] = { lanes.data(), lanes.data() + blockSize };
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            std::copy_n (setup.input.getReadPointer (c), blockSize, channels[c]);
        driveEngine (engine, channels);
        benchmark::DoNotOptimize (lanes.data());
    }
    setLabel (state);
}

void pluginProcessBlock (benchmark::State& state)
{
    Setup setup (state.range (0) != 0);
    for (auto _ : state)
    {
        setup.refill();
        setup.processor.processBlock (setup.buffer, setup.midi);
        benchmark::DoNotOptimize (setup.buffer.getReadPointer (0));
    }
    setLabel (state);
}

} // namespace

BENCHMARK (engineAlone)->Arg (0)->Arg (1)->MinTime (2.0);
BENCHMARK (pluginProcessBlock)->Arg (0)->Arg (1)->MinTime (2.0);

BENCHMARK_MAIN();
