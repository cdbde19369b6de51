// Drives an engine block by block the way the plug-in processor does, for the engine tests.
#pragma once

#include "VelvraModule.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace velvra::test
{

// Channel-major audio: signal[ch][i].
using Signal = std::vector<std::vector<double>>;

// How a test drives the engine: sample by sample, as the per-sample calls allow, or through
// the block call that the processor uses.
enum class Drive
{
    perSample,
    block
};

constexpr Drive bothDrives[] = { Drive::perSample, Drive::block };

inline const char* nameOf (Drive drive)
{
    return drive == Drive::block ? "block call" : "per-sample calls";
}

// One block in place: beginBlock, every sample pushed (channel 0 then 1; the last channel's push
// decides whether a frame runs), then the same number popped; or beginBlock and the block call.
inline void processBlock (DspModule& engine, Signal& audio, int start, int count, bool hostBypassed = false,
                          Drive drive = Drive::perSample)
{
    const int channels = (int) audio.size();
    engine.beginBlock();
    if (drive == Drive::block)
    {
        std::array<double*, 8> lanes {};
        for (int ch = 0; ch < channels; ++ch)
            lanes[(size_t) ch] = audio[(size_t) ch].data() + start;
        engine.processBlock (lanes.data(), channels, count, hostBypassed);
        return;
    }
    for (int i = start; i < start + count; ++i)
    {
        bool due = false;
        for (int ch = 0; ch < channels; ++ch)
            due = engine.pushSample (audio[(size_t) ch][(size_t) i], ch);
        if (due)
        {
            if (hostBypassed)
                engine.processFrameBypassed();
            else
                engine.processFrame();
        }
    }
    for (int i = start; i < start + count; ++i)
        for (int ch = 0; ch < channels; ++ch)
            audio[(size_t) ch][(size_t) i] = engine.popSample (ch, hostBypassed);
}

inline Signal process (DspModule& engine, Signal audio, int blockSize, bool hostBypassed = false,
                       Drive drive = Drive::perSample)
{
    const int length = (int) audio[0].size();
    for (int start = 0; start < length; start += blockSize)
        processBlock (engine, audio, start, std::min (blockSize, length - start), hostBypassed, drive);
    return audio;
}

// Sets every setting but the oversampling and resolution choices to a random value in its range,
// as host automation would.
inline void automateRandomly (DspModule& engine, std::mt19937& random)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    engine.setDepth (unit (random) * 120.0 - 60.0);
    engine.setSelectivity (unit (random));
    engine.setSharpness (unit (random));
    engine.setStereoLink (unit (random));
    engine.setTrim (unit (random) * 24.0 - 12.0);
    engine.setMix (unit (random));
    engine.setDelta (unit (random) < 0.2);
    engine.setBypass (unit (random) < 0.1);
    const int band = (int) (unit (random) * 5.0) % 5;
    engine.setBandFrequency (band, 20.0 + 19980.0 * std::pow (unit (random), 2.0));
    engine.setBandWidth (band, band == 0 || band == 4 ? 0.1 + 0.9 * unit (random) : 0.2 + 2.8 * unit (random));
    engine.setBandSensitivity (band, unit (random) * 24.0 - 12.0);
    engine.setBandEnabled (band, unit (random) < 0.8);
}

inline Signal silence (int channels, int length)
{
    return Signal ((size_t) channels, std::vector<double> ((size_t) length, 0.0));
}

inline Signal noise (int channels, int length, double amplitude, unsigned seed = 1)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> uniform (-amplitude, amplitude);
    Signal s = silence (channels, length);
    for (auto& channel : s)
        for (auto& x : channel)
            x = uniform (random);
    return s;
}

inline Signal sine (int channels, int length, double hertz, double sampleRate, double amplitude)
{
    Signal s = silence (channels, length);
    for (auto& channel : s)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = amplitude * std::sin (6.283185307179586 * hertz * (double) i / sampleRate);
    return s;
}

} // namespace velvra::test
