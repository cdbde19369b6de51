// The spectral engine: overlapping frames per channel, the resonance measure across bins, band
// weighting and tilt, per-bin gains applied through a minimum-phase filter, and overlap-add.
#pragma once

#include "BinFilter.h"
#include "DspMatrix.h"
#include "DspModule.h"
#include "EngineConstants.h"
#include "EngineSharedState.h"
#include "RingBuffer.h"

namespace velvra
{

// Pushed samples enter an input ring and a dry ring. Once the input ring holds a full frame, that
// frame is windowed, processed and added into the output ring, and pops combine this with the dry
// ring. Both of those rings start one frame behind the input, which keeps dry and wet aligned for
// mix and delta. prepare comes first, then beginBlock ahead of a block's samples, and a due frame
// runs once every channel has been pushed. Setters store into the shared settings, which frames,
// pops and beginBlock read later.
class VelvraModule final : public DspModule
{
public:
    // The record is not owned and must outlive the engine.
    explicit VelvraModule (const EngineConstants& constants);

    bool pushSample (double sample, int channel) noexcept override;
    double popSample (int channel, bool hostBypassed) noexcept override;
    void prepare (double sampleRate, int maxBlockSize, int numChannels) override;
    // A changed oversampling or resolution request reconfigures the engine here, within the
    // storage prepare reserved; this clears the rings, so audio still in the delay is dropped.
    void beginBlock() noexcept override;

    void setDepth (double decibels) noexcept override;
    void setSelectivity (double normalised) noexcept override;
    void setSharpness (double normalised) noexcept override;
    void setStereoLink (double normalised) noexcept override;
    void setTrim (double decibels) noexcept override;
    void setMix (double normalised) noexcept override;
    void setDelta (bool on) noexcept override;
    void setBypass (bool on) noexcept override;
    void setBandFrequency (int band, double hertz) noexcept override;
    void setBandWidth (int band, double width) noexcept override;
    void setBandSensitivity (int band, double decibels) noexcept override;
    void setBandEnabled (int band, bool on) noexcept override;
    void setOversampling (int choice) noexcept override;
    void setResolution (int choice) noexcept override;

    const DspMatrix* getWeightingCurve() const noexcept override;
    const DspMatrix* getGainCurve() const noexcept override;
    float getBinFrequency (int bin) const noexcept override;

    void processFrame() noexcept override;
    void processFrameBypassed() noexcept override;
    void reset() noexcept override;
    void refreshDisplay() noexcept override;
    void processBlock (double* const* audio, int numChannels, int numSamples, bool hostBypassed) noexcept override;

    // Sizes as configured; for the processor's latency and for tests. [audio thread]
    int getFrameLength() const noexcept { return frameLength; }
    int getFftSize() const noexcept { return fftSize; }
    int getHop() const noexcept { return hop; }

private:
    // What a pop returns, by the settings that decide it.
    enum class Route
    {
        dry,
        delta,
        mix
    };

    Route route (bool hostBypassed) const noexcept;
    // With a frame length of 2048 and 1536 samples held, 512 pushes remain. The result is at least
    // 1, so that the loop in processBlock keeps advancing.
    int pushesUntilFrame (int channel) const noexcept;
    void pushSpan (const double* input, int count, int channel) noexcept;
    void popSpan (double* output, int count, int channel, Route how, double mix) noexcept;
    void reserveFor (double sampleRate, int numChannels);
    void configure (double sampleRate, int blockSize, int numChannels, int oversampling, int resolution);
    void setBandValue (int band, double value, std::atomic<double> BandSettings::*field) noexcept;
    void designFiltersIfChanged() noexcept;
    void analyse() noexcept;
    void computeGains (const DspMatrix* weighting) noexcept;
    void synthesise (double trimGain) noexcept;
    // Writes one hop of zeros at the end of the output ring, then steps back a frame and adds, so
    // the tails of earlier frames stay in the sum.
    void overlapAdd (int channel, const double* frame, double scale) noexcept;
    int inputRingLength() const noexcept;
    int outputRingLength() const noexcept;
    int dryRingLength() const noexcept;

    const EngineConstants& constants;
    EngineSharedState shared;

    // Audio-thread data: sized by configure, used by frames, pushes and pops.
    RingBuffer inputRing;
    RingBuffer outputRing;
    DspMatrix spectrum;
    DspMatrix work;
    DspMatrix response;
    RingBuffer dryRing;
    DspMatrix tilt;
    DspMatrix analysisWindow;
    DspMatrix synthesisWindow;
    BinFilter selectivityFilter;
    BinFilter sharpnessFilter;
    BinFilter smoothingFilter;
    double designedSelectivity = 0.0;
    double designedSharpness = 0.0;
    // Loaded once per frame in analyse and divided out again in overlapAdd, so a depth change in
    // mid-frame cannot shift the output level.
    double frameDepthGain = 1.0;

    double sampleRate = 0.0;
    int fftSize = 0;
    int frameLength = 0;
    int blockSize = 0;
    int channels = 0;
    int bins = 0;
    int hop = 0;
    int configuredOversampling = 0;
    int configuredResolution = 0;
    // False until configure has first completed; beginBlock returns early until then, as there is
    // no sample rate or block size to configure with.
    bool configured = false;
};

} // namespace velvra
