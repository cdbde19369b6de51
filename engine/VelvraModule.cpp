// The engine's lifecycle, sample push and pop, the block path, setters and frame processing.
#include "VelvraModule.h"

#include "EngineMath.h"
#include "Fft.h"
#include "MinimumPhase.h"

#include <algorithm>
#include <cmath>

namespace velvra
{

namespace
{
    // Host sample rates outside this range are treated as its nearest limit, so that sizes stay
    // finite and every ring length fits an int.
    constexpr double lowestSampleRate = 8000.0;
    constexpr double highestSampleRate = 1536000.0;

    int largestOf (const std::int32_t (&factors)[3])
    {
        return *std::max_element (std::begin (factors), std::end (factors));
    }

    int smallestOf (const std::int32_t (&factors)[3])
    {
        return *std::min_element (std::begin (factors), std::end (factors));
    }

    int choiceIndex (int choice) noexcept
    {
        return std::clamp (choice, 0, 2);
    }

    // The warp in double precision, rounded to single precision, then scaled into the range in
    // single precision: the values the tuning was made with.
    double warpIntoRange (double normalised, float curvature, float minimum, float maximum) noexcept
    {
        const auto w = (float) warp (normalised, (double) curvature);
        return (double) (w * (maximum - minimum) + minimum);
    }
}

VelvraModule::VelvraModule (const EngineConstants& k)
    : constants (k), shared (k)
{
}

//==============================================================================
void VelvraModule::reserveFor (double fs, int numChannels)
{
    // Everything is sized here for the largest oversampling and resolution choices, so that a
    // choice change applied by beginBlock on the audio thread never allocates.
    const int base = baseLengthAt (constants, fs);
    const int largestFft = largestOf (constants.oversamplingFactors) * base;
    const int largestBins = largestFft / constants.binDivisor + constants.binAddend;

    spectrum.reserve (constants.spectrumValuesPerBin * largestBins, numChannels);
    work.reserve (largestBins, numChannels);
    response.reserve (constants.responseValuesPerBin * largestBins, numChannels);
    tilt.reserve (largestBins, 1);
    analysisWindow.reserve (frameLengthAt (constants, fs), std::max (1, (int) constants.analysisWindowRows));
    synthesisWindow.reserve (largestFft, 1);
}

// The rings must hold a frame plus a whole block (all pushes of a block come before its pops),
// and the output ring one hop more; the record's one-second sizes are the usual size, raised
// where a low sample rate or a long block needs more.
int VelvraModule::inputRingLength() const noexcept
{
    return std::max (((int) sampleRate + blockSize) * constants.inputRingMultiplier, frameLength + blockSize + 1);
}

int VelvraModule::outputRingLength() const noexcept
{
    const int longestHop = frameLength / (constants.overlapDivisor * smallestOf (constants.resolutionFactors));
    return std::max (((int) sampleRate + blockSize) * constants.outputRingMultiplier,
                     frameLength + blockSize + longestHop + 1);
}

int VelvraModule::dryRingLength() const noexcept
{
    return frameLength + std::max ((int) sampleRate, blockSize + 1);
}

void VelvraModule::configure (double fs, int block, int numChannels, int oversampling, int resolution)
{
    const int base = baseLengthAt (constants, fs);
    blockSize = block;
    sampleRate = fs;
    channels = numChannels;
    frameLength = frameLengthAt (constants, fs);
    configuredOversampling = oversampling;
    configuredResolution = resolution;
    fftSize = oversampling * base;
    hop = std::max (1, frameLength / (constants.overlapDivisor * resolution));
    bins = fftSize / constants.binDivisor + constants.binAddend;

    inputRing.setSize (inputRingLength(), channels);
    outputRing.setSize (outputRingLength(), channels);
    dryRing.setSize (dryRingLength(), channels);

    spectrum.setSize (constants.spectrumValuesPerBin * bins, channels);
    work.setSize (bins, channels);
    response.setSize (constants.responseValuesPerBin * bins, channels);

    DspMatrix& gainCurve = shared.gainCurveToFill();
    gainCurve.setSize (bins, 1);
    gainCurve.add (1.0);

    reset();

    designedSelectivity = shared.settings.selectivityValue.load();
    designedSharpness = shared.settings.sharpnessValue.load();
    selectivityFilter.designHighPass (fftSize, designedSelectivity, rateRatio (sampleRate, constants));
    sharpnessFilter.designLowPass (fftSize, designedSharpness, rateRatio (sampleRate, constants));
    smoothingFilter = sharpnessFilter;

    analysisWindow.setSize (frameLength, std::max (1, (int) constants.analysisWindowRows));
    analysisWindow.fillHannWindow (frameLength, 1.0);
    synthesisWindow.setSize (fftSize, 1);
    synthesisWindow.fillHannWindow (frameLength, constants.synthesisWindowGain);

    tilt.setSize (bins, 1);
    updateTilt (tilt, sampleRate, constants);

    configured = true;
    shared.publishLayout (sampleRate, fftSize, bins);
    shared.publishGainCurve();
}

void VelvraModule::prepare (double fs, int maxBlockSize, int numChannels)
{
    if (! std::isfinite (fs))
        fs = lowestSampleRate;
    fs = std::clamp (fs, lowestSampleRate, highestSampleRate);
    maxBlockSize = std::max (1, maxBlockSize);
    numChannels = std::max (0, numChannels);

    reserveFor (fs, numChannels);
    configure (fs, maxBlockSize, numChannels,
               shared.settings.requestedOversampling.load(), shared.settings.requestedResolution.load());
}

void VelvraModule::beginBlock() noexcept
{
    if (! configured)
        return;

    const int oversampling = shared.settings.requestedOversampling.load();
    const int resolution = shared.settings.requestedResolution.load();
    if (oversampling != configuredOversampling || resolution != configuredResolution)
        configure (sampleRate, blockSize, channels, oversampling, resolution);
}

void VelvraModule::reset() noexcept
{
    inputRing.clear();
    outputRing.clear();
    dryRing.clear();
    spectrum.clear();
    work.clear();
    response.clear();

    // Delay lines of one frame: the first frame is due after one hop and holds the frame's
    // leading zeros, and every sample leaves both the output and the dry ring L pops after it came.
    for (int ch = 0; ch < channels; ++ch)
    {
        inputRing.moveWritePosition (frameLength - hop, ch);
        outputRing.moveWritePosition (frameLength, ch);
        dryRing.moveWritePosition (frameLength, ch);
    }
}

//==============================================================================
bool VelvraModule::pushSample (double sample, int channel) noexcept
{
    inputRing.write (sample, channel);
    dryRing.write (sample, channel);
    return inputRing.getNumAvailable (channel) >= frameLength;
}

VelvraModule::Route VelvraModule::route (bool hostBypassed) const noexcept
{
    const auto& s = shared.settings;
    if (hostBypassed || s.softBypass.load (std::memory_order_relaxed))
        return Route::dry;
    return s.delta.load (std::memory_order_relaxed) ? Route::delta : Route::mix;
}

double VelvraModule::popSample (int channel, bool hostBypassed) noexcept
{
    const double dry = dryRing.read (channel);
    const double wet = outputRing.read (channel);

    switch (route (hostBypassed))
    {
        case Route::dry: return dry;
        case Route::delta: return dry - wet;
        case Route::mix: break;
    }
    const double mix = shared.settings.mix.load (std::memory_order_relaxed);
    return (1.0 - mix) * dry + mix * wet;
}

//==============================================================================
// The block path: per channel, the samples up to the push that makes the next frame due are
// copied into the rings in runs between the rings' wraps; the frame runs; then the same span
// is popped. A pop only reads output that frames finished before its own input sample was
// pushed, so popping each span right after its frame gives what popping the whole block after
// all its frames gives, and the rings never hold more than a span beyond their delay.
int VelvraModule::pushesUntilFrame (int channel) const noexcept
{
    return std::max (1, frameLength - inputRing.getNumAvailable (channel));
}

void VelvraModule::pushSpan (const double* input, int count, int channel) noexcept
{
    while (count > 0)
    {
        const int run = std::min ({ count, inputRing.getWriteRun (channel), dryRing.getWriteRun (channel) });
        std::copy (input, input + run, inputRing.getWritePointer (channel));
        std::copy (input, input + run, dryRing.getWritePointer (channel));
        inputRing.moveWritePosition (run, channel);
        dryRing.moveWritePosition (run, channel);
        input += run;
        count -= run;
    }
}

void VelvraModule::popSpan (double* output, int count, int channel, Route how, double mix) noexcept
{
    // The mix is formed exactly as popSample forms it, so that both give the same bits (also
    // for non-finite input and signed zeros, which a shortcut at mix 0 or 1 would change).
    const double dryShare = 1.0 - mix;
    while (count > 0)
    {
        const int run = std::min ({ count, dryRing.getReadRun (channel), outputRing.getReadRun (channel) });
        const double* dry = dryRing.getReadPointer (channel);
        const double* wet = outputRing.getReadPointer (channel);
        switch (how)
        {
            case Route::dry:
                std::copy (dry, dry + run, output);
                break;
            case Route::delta:
                for (int i = 0; i < run; ++i)
                    output[i] = dry[i] - wet[i];
                break;
            case Route::mix:
                for (int i = 0; i < run; ++i)
                    output[i] = dryShare * dry[i] + mix * wet[i];
                break;
        }
        dryRing.moveReadPosition (run, channel);
        outputRing.moveReadPosition (run, channel);
        output += run;
        count -= run;
    }
}

void VelvraModule::processBlock (double* const* audio, int numChannels, int numSamples, bool hostBypassed) noexcept
{
    // More channels than prepared (or an engine never prepared) is outside the contract; such a
    // block is left as it came rather than written past the rings.
    if (numChannels < 1 || numChannels > channels)
        return;

    const int deciding = numChannels - 1;
    for (int done = 0; done < numSamples;)
    {
        const int span = std::min (numSamples - done, pushesUntilFrame (deciding));
        for (int ch = 0; ch < numChannels; ++ch)
            pushSpan (audio[ch] + done, span, ch);
        if (inputRing.getNumAvailable (deciding) >= frameLength)
            hostBypassed ? processFrameBypassed() : processFrame();

        // Hosts change settings between process calls, so one read per span gives what a read
        // per sample gives; a change from another thread lands at the next span.
        const Route how = route (hostBypassed);
        const double mix = shared.settings.mix.load (std::memory_order_relaxed);
        for (int ch = 0; ch < numChannels; ++ch)
            popSpan (audio[ch] + done, span, ch, how, mix);
        done += span;
    }
}

//==============================================================================
void VelvraModule::setDepth (double decibels) noexcept
{
    if (! std::isfinite (decibels))
        return;
    decibels = std::clamp (decibels, (double) constants.depthMinimumDb, (double) constants.depthMaximumDb);
    shared.settings.depthGain = decibelsToGain (decibels);
}

void VelvraModule::setSelectivity (double normalised) noexcept
{
    if (! std::isfinite (normalised))
        return;
    shared.settings.selectivityValue = warpIntoRange (std::clamp (normalised, 0.0, 1.0), constants.selectivityCurvature,
                                                      constants.selectivityMinimum, constants.selectivityMaximum);
}

void VelvraModule::setSharpness (double normalised) noexcept
{
    if (! std::isfinite (normalised))
        return;
    shared.settings.sharpnessValue = warpIntoRange (std::clamp (normalised, 0.0, 1.0), constants.sharpnessCurvature,
                                                    constants.sharpnessMinimum, constants.sharpnessMaximum);
}

void VelvraModule::setStereoLink (double normalised) noexcept
{
    if (std::isfinite (normalised))
        shared.settings.stereoLink = std::clamp (normalised, 0.0, 1.0);
}

void VelvraModule::setTrim (double decibels) noexcept
{
    const double gain = decibelsToGain (decibels);
    if (std::isfinite (decibels) && std::isfinite (gain))
        shared.settings.trimGain = gain;
}

void VelvraModule::setMix (double normalised) noexcept
{
    if (std::isfinite (normalised))
        shared.settings.mix = std::clamp (normalised, 0.0, 1.0);
}

void VelvraModule::setDelta (bool on) noexcept { shared.settings.delta = on; }
void VelvraModule::setBypass (bool on) noexcept { shared.settings.softBypass = on; }

namespace
{
    bool isBand (int band) noexcept { return band >= 0 && band < numBands; }
}

void VelvraModule::setBandValue (int band, double value, std::atomic<double> BandSettings::*field) noexcept
{
    if (! isBand (band) || ! std::isfinite (value))
        return;
    auto& settings = shared.settings.bands[(size_t) band];
    (settings.*field).store (value);
    settings.changed = true;
    shared.requestWeighting();
}

void VelvraModule::setBandFrequency (int band, double hertz) noexcept { setBandValue (band, hertz, &BandSettings::frequency); }
void VelvraModule::setBandWidth (int band, double width) noexcept { setBandValue (band, width, &BandSettings::width); }
void VelvraModule::setBandSensitivity (int band, double decibels) noexcept { setBandValue (band, decibels, &BandSettings::sensitivity); }

void VelvraModule::setBandEnabled (int band, bool on) noexcept
{
    if (! isBand (band))
        return;
    shared.settings.bands[(size_t) band].enabled = on;
    shared.requestWeighting();
}

void VelvraModule::setOversampling (int choice) noexcept
{
    shared.settings.requestedOversampling = constants.oversamplingFactors[choiceIndex (choice)];
}

void VelvraModule::setResolution (int choice) noexcept
{
    shared.settings.requestedResolution = constants.resolutionFactors[choiceIndex (choice)];
}

//==============================================================================
void VelvraModule::refreshDisplay() noexcept { shared.refreshDisplay(); }
const DspMatrix* VelvraModule::getWeightingCurve() const noexcept { return shared.displayWeighting(); }
const DspMatrix* VelvraModule::getGainCurve() const noexcept { return shared.displayGain(); }

float VelvraModule::getBinFrequency (int bin) const noexcept
{
    const Layout& layout = shared.displayLayout();
    if (layout.fftSize == 0)
        return 0.0f;
    return (float) ((double) ((float) bin / (float) layout.fftSize) * layout.sampleRate);
}

//==============================================================================
void VelvraModule::designFiltersIfChanged() noexcept
{
    const double selectivity = shared.settings.selectivityValue.load (std::memory_order_relaxed);
    const double sharpness = shared.settings.sharpnessValue.load (std::memory_order_relaxed);

    if (selectivity != designedSelectivity)
    {
        designedSelectivity = selectivity;
        selectivityFilter.designHighPass (fftSize, selectivity, rateRatio (sampleRate, constants));
    }
    if (sharpness != designedSharpness)
    {
        designedSharpness = sharpness;
        sharpnessFilter.designLowPass (fftSize, sharpness, rateRatio (sampleRate, constants));
        smoothingFilter = sharpnessFilter;
    }
}

void VelvraModule::analyse() noexcept
{
    spectrum.clear();
    frameDepthGain = shared.settings.depthGain.load (std::memory_order_relaxed);
    const double* window = analysisWindow.getRowPointer (0);

    for (int ch = 0; ch < channels; ++ch)
    {
        double* row = spectrum.getRowPointer (ch);
        for (int j = 0; j < frameLength; ++j)
            row[j] = (inputRing.read (ch) * window[j]) * frameDepthGain;
        inputRing.moveReadPosition (hop - frameLength, ch);
    }
}

void VelvraModule::computeGains (const DspMatrix* weighting) noexcept
{
    spectrum.computeMagnitudes (work, fftSize);
    filterAcrossBins (work, selectivityFilter);
    filterAcrossBins (work, sharpnessFilter);
    work.floorAt (0.0);
    work.raiseToPower (0.8);
    filterAcrossBins (work, smoothingFilter);

    // A weighting for this layout exists once its evaluation has finished; until then (only while
    // another thread is evaluating it right after a reconfigure) the bands weigh every bin alike.
    if (weighting != nullptr)
        work.multiply (*weighting);
    work.multiply (tilt);
    work.add (1.0);
    work.invert();
}

void VelvraModule::overlapAdd (int channel, const double* frame, double scale) noexcept
{
    // The resolution factor compensates the denser overlap; the depth gain undoes the analysis's.
    const double factor = scale / ((double) configuredResolution * frameDepthGain);
    const double* window = synthesisWindow.getRowPointer (0);

    for (int i = 0; i < hop; ++i)
        outputRing.write (0.0, channel);
    outputRing.moveWritePosition (-frameLength, channel);
    for (int k = 0; k < frameLength; ++k)
        outputRing.addTo (frame[k] * window[k] * factor, channel);
}

void VelvraModule::synthesise (double trimGain) noexcept
{
    for (int ch = 0; ch < channels; ++ch)
    {
        double* row = spectrum.getRowPointer (ch);
        inverseRealFft (row, fftSize);
        overlapAdd (ch, row, trimGain);
    }
}

void VelvraModule::processFrame() noexcept
{
    designFiltersIfChanged();
    const DspMatrix* weighting = shared.weightingForAudio();

    analyse();
    for (int ch = 0; ch < channels; ++ch)
        forwardRealFft (spectrum.getRowPointer (ch), fftSize);
    spectrum.unpackNyquist (fftSize);

    computeGains (weighting);

    // The display shows the gains before the link; for stereo the mean of both channels' own.
    if (channels == 1 || channels == 2)
    {
        DspMatrix& gainCurve = shared.gainCurveToFill();
        gainCurve.setSize (bins, 1);
        if (channels == 1)
            work.copyFirstRowTo (gainCurve);
        else
            work.averageRowsInto (gainCurve);
        shared.publishGainCurve();

        if (channels == 2)
            work.applyStereoLink (shared.settings.stereoLink.load (std::memory_order_relaxed));
    }

    makeMinimumPhase (work, response, fftSize);
    spectrum.multiplyComplex (response);
    spectrum.packNyquist (fftSize);

    synthesise (shared.settings.trimGain.load (std::memory_order_relaxed));
}

void VelvraModule::processFrameBypassed() noexcept
{
    analyse();

    DspMatrix& gainCurve = shared.gainCurveToFill();
    gainCurve.setSize (bins, 1);
    gainCurve.fill (1.0);
    shared.publishGainCurve();

    for (int ch = 0; ch < channels; ++ch)
        overlapAdd (ch, spectrum.getRowPointer (ch), 1.0);
}

} // namespace velvra
