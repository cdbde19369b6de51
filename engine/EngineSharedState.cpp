// The engine's cross-thread hand-off: settings, layout, weighting evaluation and display curves.
#include "EngineSharedState.h"

#include <algorithm>

namespace velvra
{

namespace
{
    int largestBinCount (const EngineConstants& k)
    {
        const int largestFactor = *std::max_element (std::begin (k.oversamplingFactors), std::end (k.oversamplingFactors));
        const int largestBase = std::max (k.lowRateBaseLength, k.highRateBaseLength);
        return largestFactor * largestBase / k.binDivisor + k.binAddend;
    }

    struct BandDefault
    {
        int type;
        double frequency;
    };

    constexpr std::array<BandDefault, numBands> bandDefaults { {
        { WeightingBand::highPassType, 1600.0 },
        { WeightingBand::peakingType, 2000.0 },
        { WeightingBand::peakingType, 4000.0 },
        { WeightingBand::peakingType, 8000.0 },
        { WeightingBand::lowPassType, 16000.0 },
    } };
}

EngineSharedState::EngineSharedState (const EngineConstants& k)
    : constants (k), maxBins (largestBinCount (k))
{
    settings.requestedOversampling = k.oversamplingFactors[0];
    settings.requestedResolution = k.resolutionFactors[0];

    for (int b = 0; b < numBands; ++b)
    {
        settings.bands[(size_t) b].frequency = bandDefaults[(size_t) b].frequency;
        settings.bands[(size_t) b].width = 0.5;
        settings.bands[(size_t) b].sensitivity = 0.0;
        bands[(size_t) b].type = bandDefaults[(size_t) b].type;
        bands[(size_t) b].response.reserve (maxBins, 1);
    }

    // Every curve a thread may be handed is preallocated for the largest FFT, so that neither a
    // reconfigure on the audio thread nor a band change ever allocates.
    grid.reserve (maxBins);
    weighting.reserve (maxBins, 1);
    unityGain.reserve (maxBins, 1);
    for (auto* buffer : { &weightingForAudioThread, &weightingForDisplay, &gainForDisplay })
        buffer->forEachSlot ([this] (CurveSlot& slot) { slot.curve.reserve (maxBins, 1); });
}

void EngineSharedState::publishLayout (double sampleRate, int fftSize, int bins) noexcept
{
    ownLayout = { ownLayout.generation + 1, sampleRate, fftSize, bins };
    layouts.back() = ownLayout;
    layouts.publish();
    requestWeighting();
}

void EngineSharedState::requestWeighting() noexcept
{
    weightingRequests.fetch_add (1);
    serviceWeighting();
}

void EngineSharedState::serviceWeighting (int maxPasses) noexcept
{
    // The flag and the request counters are sequentially consistent: a request made while the
    // holder is finishing is either seen by the holder's last check or finds the flag free.
    // A holder stops after maxPasses, so that the audio thread never evaluates for long; what it
    // leaves is taken by the next frame, band change or display refresh.
    int passes = 0;
    while (passes < maxPasses && weightingRequests.load() != requestsHandled.load())
    {
        if (evaluating.exchange (true))
            return; // the holder will see our request

        for (; passes < maxPasses; ++passes)
        {
            const std::uint64_t seen = weightingRequests.load();
            if (seen == requestsHandled.load())
                break;
            evaluateWeighting (seen);
            requestsHandled.store (seen);
        }
        evaluating.store (false);
    }
}

bool EngineSharedState::adoptLayout() noexcept
{
    layouts.pull();
    const Layout& newest = layouts.front();
    if (newest.generation == evaluatedLayout.generation)
        return false;

    evaluatedLayout = newest;
    grid.setSize (newest.bins);
    for (auto& band : bands)
        band.response.setSize (newest.bins, 1);
    weighting.setSize (newest.bins, 1);
    return true;
}

void EngineSharedState::evaluateWeighting (std::uint64_t seenRequests) noexcept
{
    const bool force = adoptLayout();
    if (evaluatedLayout.generation == 0)
        return; // not configured yet: the first configure evaluates every band

    for (int b = 0; b < numBands; ++b)
    {
        auto& source = settings.bands[(size_t) b];
        auto& band = bands[(size_t) b];
        band.changed = source.changed.exchange (false) || band.changed;
        band.frequency = source.frequency.load();
        band.width = source.width.load();
        band.sensitivity = source.sensitivity.load();
        band.enabled = source.enabled.load();
    }
    rebuildRequested.store (false);

    if (force)
        requestsAtLayout = seenRequests;

    // Requests that arrive together are evaluated together; the change count still advances once
    // per request, as the editor and the tests count them.
    updateWeighting (bands, weighting, evaluatedLayout.sampleRate, grid, force, true);
    weighting.setChangeCount ((int) (1 + seenRequests - requestsAtLayout));
    publishWeighting();
}

void EngineSharedState::publishWeighting() noexcept
{
    for (auto* buffer : { &weightingForAudioThread, &weightingForDisplay })
    {
        CurveSlot& slot = buffer->back();
        slot.layout = evaluatedLayout;
        slot.curve.setSize (weighting.getNumColumns(), 1);
        std::copy_n (weighting.getRowPointer (0), weighting.getNumColumns(), slot.curve.getRowPointer (0));
        slot.curve.setChangeCount (weighting.getChangeCount());
        buffer->publish();
    }
}

const DspMatrix* EngineSharedState::weightingForAudio() noexcept
{
    serviceWeighting();
    weightingForAudioThread.pull();
    const CurveSlot& slot = weightingForAudioThread.front();
    return slot.layout.generation == ownLayout.generation ? &slot.curve : nullptr;
}

void EngineSharedState::publishGainCurve() noexcept
{
    gainForDisplay.back().layout = ownLayout;
    gainForDisplay.publish();
}

void EngineSharedState::refreshDisplay() noexcept
{
    serviceWeighting();
    weightingForDisplay.pull();
    gainForDisplay.pull();
    const CurveSlot& w = weightingForDisplay.front();
    const CurveSlot& g = gainForDisplay.front();

    if (g.layout.generation == w.layout.generation)
    {
        shownLayout = g.layout;
        shownWeighting = &w.curve;
        shownGain = &g.curve;
    }
    else if (g.layout.generation < w.layout.generation)
    {
        // No frame has run on the newest layout yet: it shows no reduction.
        shownLayout = w.layout;
        shownWeighting = &w.curve;
        unityGain.setSize (w.layout.bins, 1);
        unityGain.fill (1.0);
        shownGain = &unityGain;
    }
    else
    {
        // The weighting for the newest layout is still being evaluated on another thread.
        shownLayout = g.layout;
        shownWeighting = &noCurve;
        shownGain = &g.curve;
    }
}

} // namespace velvra
