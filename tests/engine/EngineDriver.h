// Drives an engine block by block the way the plug-in processor does, for the engine tests.
#pragma once

#include "VelvraModule.h"

#include <cmath>
#include <random>
#include <vector>

namespace velvra::test
{

// Channel-major audio: signal[ch][i].
using Signal = std::vector<std::vector<double>>;

// One block in place: beginBlock, every sample pushed (channel 0 then 1; the last channel's push
// decides whether a frame runs), then the same number popped.
inline void processBlock (DspModule& engine, Signal& audio, int start, int count, bool hostBypassed = false)
{
    const int channels = (int) audio.size();
    engine.beginBlock();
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

inline Signal process (DspModule& engine, Signal audio, int blockSize, bool hostBypassed = false)
{
    const int length = (int) audio[0].size();
    for (int start = 0; start < length; start += blockSize)
        processBlock (engine, audio, start, std::min (blockSize, length - start), hostBypassed);
    return audio;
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
