// Everything the engine shares between threads, in one place.
//
// Who writes and who reads:
// - Settings: every setter writes its atomic (any thread, concurrently); the audio thread reads
//   them per sample or per frame, the weighting evaluator reads the band values.
// - Layout (sample rate, FFT size, bins): written by configure (prepare, or beginBlock on the audio
//   thread; the host never runs both at once), read by the weighting evaluator.
// - Weighting curve: evaluated by whichever thread holds the evaluator flag (a band setter, the
//   audio thread before a frame, configure or the display reader), published to two triple
//   buffers: one read by the audio thread, one by the display reader.
// - Gain curve: written per frame by the audio thread (and by configure), read by the display reader.
// Nothing here allocates after construction, and nobody waits: a thread that finds the evaluator
// busy leaves its request to the holder, who loops until no request is left unhandled.
#pragma once

#include "BinGrid.h"
#include "DspMatrix.h"
#include "EngineConstants.h"
#include "TripleBuffer.h"
#include "WeightingBand.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace velvra
{

inline constexpr int numBands = 5;

struct Layout
{
    std::uint32_t generation = 0; // 0 until the first configure
    double sampleRate = 0.0;
    int fftSize = 0;
    int bins = 0;
};

// A curve together with the layout it was computed for.
struct CurveSlot
{
    Layout layout;
    DspMatrix curve;
};

struct BandSettings
{
    std::atomic<double> frequency;
    std::atomic<double> width;
    std::atomic<double> sensitivity;
    std::atomic<bool> enabled { true };
    std::atomic<bool> changed { true };
};

struct EngineSettings
{
    std::atomic<double> depthGain { 1.0 };
    std::atomic<double> selectivityValue { 30.0 };
    std::atomic<double> sharpnessValue { 160.0 };
    std::atomic<double> stereoLink { 1.0 };
    std::atomic<double> trimGain { 1.0 };
    std::atomic<double> mix { 1.0 };
    std::atomic<bool> delta { false };
    std::atomic<bool> softBypass { false };
    std::atomic<int> requestedOversampling;
    std::atomic<int> requestedResolution;
    std::array<BandSettings, numBands> bands;
};

class EngineSharedState
{
public:
    explicit EngineSharedState (const EngineConstants& constants);

    EngineSettings settings;

    // [configure] Publishes a new layout and evaluates the weighting for it.
    void publishLayout (double sampleRate, int fftSize, int bins) noexcept;

    // [any thread] A band value changed (its changed mark is set), or the product must be rebuilt.
    void requestWeighting() noexcept;
    // [any thread] Evaluates pending band changes unless another thread is already doing so.
    void serviceWeighting (int maxPasses = 2) noexcept;

    // [audio thread] The newest weighting for the configured layout, or nullptr while none exists.
    const DspMatrix* weightingForAudio() noexcept;

    // [audio thread, configure] The gain curve to fill, then publish it for the display.
    DspMatrix& gainCurveToFill() noexcept { return gainForDisplay.back().curve; }
    void publishGainCurve() noexcept;

    // [display thread] Takes the newest consistent curves.
    void refreshDisplay() noexcept;
    const DspMatrix* displayWeighting() const noexcept { return shownWeighting; }
    const DspMatrix* displayGain() const noexcept { return shownGain; }
    const Layout& displayLayout() const noexcept { return shownLayout; }

private:
    void evaluateWeighting (std::uint64_t handledRequests) noexcept;
    void publishWeighting() noexcept;
    bool adoptLayout() noexcept;

    const EngineConstants& constants;
    const int maxBins;

    // Written by configure only.
    Layout ownLayout;
    TripleBuffer<Layout> layouts;

    // Owned by the holder of the evaluator flag.
    std::atomic<std::uint64_t> weightingRequests { 0 };
    std::atomic<bool> rebuildRequested { false };
    std::atomic<bool> evaluating { false };
    std::array<WeightingBand, numBands> bands;
    BinGrid grid;
    DspMatrix weighting;
    Layout evaluatedLayout;
    std::uint64_t requestsAtLayout = 0;
    std::atomic<std::uint64_t> requestsHandled { 0 };

    TripleBuffer<CurveSlot> weightingForAudioThread;
    TripleBuffer<CurveSlot> weightingForDisplay;
    TripleBuffer<CurveSlot> gainForDisplay;

    // Owned by the display reader.
    Layout shownLayout;
    const DspMatrix* shownWeighting = nullptr;
    const DspMatrix* shownGain = nullptr;
    DspMatrix unityGain;
    DspMatrix noCurve;
};

} // namespace velvra
