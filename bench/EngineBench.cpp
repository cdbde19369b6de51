// Real-time load of the engine: for every sample rate × oversampling × resolution choice, the CPU
// time per second of stereo audio (as % of one core), the worst 256-sample block (as % of its
// duration) and the cost outside the frames per channel-sample, plus a split of one frame's work
// into its stages at the default and heaviest settings.
#include "BinFilter.h"
#include "DspMatrix.h"
#include "Fft.h"
#include "MinimumPhase.h"
#include "VelvraModule.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

using namespace velvra;
using Clock = std::chrono::steady_clock;

namespace
{
    constexpr int blockSize = 256;
    constexpr double secondsOfAudio = 4.0;

    // Pink-ish noise (Paul Kellet's economy filter) plus three steady partials.
    std::vector<float> testSignal (double fs, int length, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> white (-1.0f, 1.0f);
        std::vector<float> out ((size_t) length);
        float b0 = 0, b1 = 0, b2 = 0;
        for (int i = 0; i < length; ++i)
        {
            const float w = white (random);
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            const double t = i / fs;
            out[(size_t) i] = 0.05f * (b0 + b1 + b2 + w * 0.1848f)
                              + (float) (0.1 * std::sin (2 * M_PI * 1200 * t) + 0.08 * std::sin (2 * M_PI * 3500 * t)
                                         + 0.05 * std::sin (2 * M_PI * 7300 * t));
        }
        return out;
    }

    struct Load
    {
        double averagePercent;
        double worstBlockPercent;
        double percentile99BlockPercent; // on a shared machine the worst block is often a preemption
        double framesPercent;
        // Per channel-sample, the median over the warm blocks (robust against preemptions).
        double outsideNanoseconds;          // through the block call
        double perSampleOutsideNanoseconds; // through pushSample and popSample
    };

    double median (std::vector<double> values)
    {
        std::nth_element (values.begin(), values.begin() + (long) values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    double secondsSince (Clock::time_point begin)
    {
        return std::chrono::duration<double> (Clock::now() - begin).count();
    }

    // The engine runs through its block call, as the processor drives it. A twin engine gets the
    // same input through the per-sample calls with each of its frames timed alone: the frames do
    // the same work in both, so what either engine spends in a block beyond the twin's frames of
    // that block is its cost outside the frames.
    Load measure (double fs, int oversampling, int resolution)
    {
        VelvraModule engine (defaultEngineConstants), twin (defaultEngineConstants);
        for (VelvraModule* e : { &engine, &twin })
        {
            e->setOversampling (oversampling);
            e->setResolution (resolution);
            e->prepare (fs, blockSize, 2);
        }

        const int length = (int) (fs * secondsOfAudio);
        const auto left = testSignal (fs, length, 1), right = testSignal (fs, length, 2);
        std::vector<double> lanes (2 * (size_t) blockSize);
        double* const channels[2] = { lanes.data(), lanes.data() + blockSize };
        std::vector<float> outL ((size_t) blockSize), outR ((size_t) blockSize);

        double total = 0.0, frames = 0.0;
        double engineBlock = 0.0, twinBlock = 0.0, twinFrames = 0.0; // of the current block
        std::vector<double> warmBlocks, engineOutside, twinOutside;
        const auto runEngine = [&] (int start) {
            // The processor's float to double conversion is its own cost, not the engine's.
            std::copy_n (left.begin() + start, blockSize, channels[0]);
            std::copy_n (right.begin() + start, blockSize, channels[1]);
            const auto begin = Clock::now();
            engine.beginBlock();
            engine.processBlock (channels, 2, blockSize, false);
            engineBlock = secondsSince (begin);
        };
        const auto runTwin = [&] (int start) {
            twinFrames = 0.0;
            const auto begin = Clock::now();
            twin.beginBlock();
            for (int i = 0; i < blockSize; ++i)
            {
                twin.pushSample (left[(size_t) (start + i)], 0);
                if (twin.pushSample (right[(size_t) (start + i)], 1))
                {
                    const auto frameBegin = Clock::now();
                    twin.processFrame();
                    twinFrames += secondsSince (frameBegin);
                }
            }
            for (int i = 0; i < blockSize; ++i)
            {
                outL[(size_t) i] = (float) twin.popSample (0, false);
                outR[(size_t) i] = (float) twin.popSample (1, false);
            }
            twinBlock = secondsSince (begin);
        };
        for (int start = 0; start + blockSize <= length; start += blockSize)
        {
            // Each goes first every other block, so that neither always finds the caches as the
            // other left them.
            if ((start / blockSize) % 2 == 0)
                runEngine (start), runTwin (start);
            else
                runTwin (start), runEngine (start);

            total += engineBlock;
            frames += twinFrames;
            if (start >= (int) fs) // after the first second, once caches and frames are warm
            {
                warmBlocks.push_back (engineBlock);
                engineOutside.push_back (engineBlock - twinFrames);
                twinOutside.push_back (twinBlock - twinFrames);
            }
        }
        std::sort (warmBlocks.begin(), warmBlocks.end());
        const double blockSeconds = blockSize / fs;
        const double worst = warmBlocks.back();
        const double percentile99 = warmBlocks[warmBlocks.size() * 99 / 100];
        const double perChannelSample = 1.0e9 / (2.0 * blockSize);
        return { 100.0 * total / secondsOfAudio,
                 100.0 * worst / blockSeconds,
                 100.0 * percentile99 / blockSeconds,
                 100.0 * frames / secondsOfAudio,
                 median (engineOutside) * perChannelSample,
                 median (twinOutside) * perChannelSample };
    }

    template <typename Function>
    double microsecondsPer (int repeats, Function&& f)
    {
        const auto begin = Clock::now();
        for (int r = 0; r < repeats; ++r)
            f();
        return std::chrono::duration<double, std::micro> (Clock::now() - begin).count() / repeats;
    }

    // The stages of one stereo frame, each timed on its own with the engine's own routines.
    void frameSplit (const char* label, int fftSize)
    {
        const int bins = fftSize / 2 + 1;
        std::mt19937 random (5);
        std::uniform_real_distribution<double> unit (0.1, 1.0);
        DspMatrix spectrum, work, response;
        spectrum.setSize (fftSize + 2, 2);
        work.setSize (bins, 2);
        response.setSize (fftSize + 2, 2);
        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < bins; ++i)
                work.setValue (unit (random), i, ch);
            for (int i = 0; i < fftSize + 2; ++i)
            {
                spectrum.setValue (unit (random) - 0.5, i, ch);
                response.setValue (unit (random) - 0.5, i, ch);
            }
        }

        BinFilter high, low;
        high.designHighPass (fftSize, 30.0, 1.0);
        low.designLowPass (fftSize, 160.0, 1.0);
        const int repeats = std::max (20, 400000 / fftSize);

        // Every stage starts from the same data, so that repeated runs neither overflow nor decay
        // into denormals; the cost of restoring it is measured and taken off.
        const DspMatrix frames = spectrum, gains = work, logs = response;
        auto restore = [] (DspMatrix& m, const DspMatrix& from) {
            for (int ch = 0; ch < m.getNumRows(); ++ch)
                std::memcpy (m.getRowPointer (ch), from.getRowPointer (ch), sizeof (double) * (size_t) m.getNumColumns());
        };
        const double copySpectrum = microsecondsPer (repeats, [&] { restore (spectrum, frames); });
        const double copyWork = microsecondsPer (repeats, [&] { restore (work, gains); });
        const double copyResponse = microsecondsPer (repeats, [&] { restore (response, logs); });

        const double forward = microsecondsPer (repeats, [&] {
            restore (spectrum, frames);
            for (int ch = 0; ch < 2; ++ch)
                forwardRealFft (spectrum.getRowPointer (ch), fftSize);
        }) - copySpectrum;
        const double cosine = microsecondsPer (repeats, [&] {
            restore (response, logs);
            for (int ch = 0; ch < 2; ++ch)
                cosineTransform (response.getRowPointer (ch), fftSize / 2);
        }) - copyResponse;
        const double minimumPhase = microsecondsPer (repeats, [&] { makeMinimumPhase (work, response, fftSize); });
        // Raised and raised back, so that the values neither drift nor settle on a fast path.
        const double power = microsecondsPer (repeats, [&] {
            work.raiseToPower (0.8);
            work.raiseToPower (1.25);
        }) / 2.0;
        const double filters = microsecondsPer (repeats, [&] {
            restore (work, gains);
            filterAcrossBins (work, high);
            filterAcrossBins (work, low);
            filterAcrossBins (work, low);
        }) - copyWork;
        const double inverse = microsecondsPer (repeats, [&] {
            restore (spectrum, frames);
            for (int ch = 0; ch < 2; ++ch)
                inverseRealFft (spectrum.getRowPointer (ch), fftSize);
        }) - copySpectrum;
        // makeMinimumPhase holds one forward FFT and the cosine transform per channel; the rest of
        // it is the per-bin log, exp, sin and cos.
        const double transcendental = std::max (0.0, minimumPhase - forward - cosine) + power;
        std::printf ("%-34s N=%-6d fwd FFTs %7.1f us  cosine %6.1f us  log/exp/sin/cos/pow %7.1f us  "
                     "filters %6.1f us  synthesis FFTs %6.1f us\n",
                     label, fftSize, 2 * forward, cosine, transcendental, filters, inverse);
    }
}

int main()
{
#if defined(__SSE__)
    // As the plug-in runs it: the processor flushes denormals to zero around every block.
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif

    const char* oversamplingNames[] = { "off", "2x", "4x" };
    const char* resolutionNames[] = { "normal", "high", "ultra" };

    std::printf ("stereo, %d-sample blocks, pink noise + sines\n", blockSize);
    std::printf ("outside ns: per channel-sample beyond the frames (median block), through the block call and,\n"
                 "for comparison, through the per-sample calls; whole/frames: the block-driven engine over its frames\n");
    std::printf ("%-9s %-11s %-11s %12s %16s %14s %10s %16s %13s %16s\n", "rate", "oversample", "resolution",
                 "% of a core", "worst block %", "p99 block %", "frames %", "outside ns", "whole/frames",
                 "per-sample ns");
    for (const double fs : { 44100.0, 48000.0, 96000.0 })
        for (int o = 0; o < 3; ++o)
            for (int r = 0; r < 3; ++r)
            {
                const Load load = measure (fs, o, r);
                std::printf ("%-9.0f %-11s %-11s %12.2f %16.1f %14.1f %10.2f %16.1f %13.2f %16.1f\n", fs,
                             oversamplingNames[o], resolutionNames[r], load.averagePercent, load.worstBlockPercent,
                             load.percentile99BlockPercent, load.framesPercent, load.outsideNanoseconds,
                             load.averagePercent / load.framesPercent, load.perSampleOutsideNanoseconds);
            }

    std::printf ("\none stereo frame, by stage\n");
    frameSplit ("defaults (48 kHz, off, normal)", 4096);
    frameSplit ("heaviest (96 kHz, 4x, ultra)", 32768);
    return 0;
}
