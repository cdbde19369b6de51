// The graph's axes, layout, tick and band selection.
#include "VelvraGraph.h"

#include "widgets/Animation.h"
#include "widgets/RestWhileHidden.h"

#include <cmath>

namespace velvra
{

namespace
{
constexpr float lowestFrequency = 20.0f;
constexpr float frequencySpan = 19980.0f;
constexpr double logBase = 21.0;
constexpr float lowestLevel = -12.0f;
constexpr float levelSpan = 24.0f;
// The level axis covers the middle 76 % of the height.
constexpr float bandTopShare = 0.12f;
constexpr float bandHeightShare = 0.76f;
}

VelvraGraph::VelvraGraph (VelvraAudioProcessor& p, BandEditorTarget& editor)
    : processor (p),
      bandEditor (editor),
      reductionCurve (p, *this),
      grid (*this),
      freqCurve (*this),
      handles (p, *this)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    for (juce::Component* layer : { (juce::Component*) &reductionCurve, (juce::Component*) &grid,
                                    (juce::Component*) &freqCurve, (juce::Component*) &handles })
        addAndMakeVisible (layer);

    refreshSnapshot();
    startTimer (animationTickMs);
}

VelvraGraph::~VelvraGraph()
{
    stopTimer();
}

void VelvraGraph::resized()
{
    const float height = (float) getHeight();
    bandTop = bandTopShare * height;
    bandHeight = bandHeightShare * height;

    for (juce::Component* layer : { (juce::Component*) &reductionCurve, (juce::Component*) &grid,
                                    (juce::Component*) &freqCurve, (juce::Component*) &handles })
        layer->setBounds (getLocalBounds());

    handles.toFront (false);
}

void VelvraGraph::timerCallback()
{
    // A window the host has hidden, or one minimised, draws nothing: the graph rests until it is
    // back on screen. A graph without a window (painted into images) keeps ticking.
    if (restsWhileHidden (*this, *this))
        return;

    refreshSnapshot();
    reductionCurve.tick();
    freqCurve.tick();
    handles.updateHover();
}

void VelvraGraph::refreshSnapshot() noexcept
{
    // The engine appears at the first prepare; it is looked up again on every tick.
    DspModule* engine = processor.getEngine();
    snapshot = {};
    if (engine == nullptr)
        return;

    engine->refreshDisplay();
    snapshot.engine = engine;
    snapshot.weighting = engine->getWeightingCurve();
    snapshot.gain = engine->getGainCurve();
}

const std::vector<float>& VelvraGraph::binPositions (int numBins)
{
    // A new layout shows as a new bin count or a new Nyquist frequency.
    const float nyquist = snapshot.binFrequency (numBins - 1);
    if (binX.size() != (size_t) numBins || nyquist != binXNyquist || getWidth() != binXWidth)
    {
        binX.resize ((size_t) numBins);
        for (int i = 0; i < numBins; ++i)
            binX[(size_t) i] = frequencyToX (snapshot.binFrequency (i));
        binXNyquist = nyquist;
        binXWidth = getWidth();
    }
    return binX;
}

float VelvraGraph::frequencyToX (float hertz) const noexcept
{
    const float t = (hertz - lowestFrequency) / frequencySpan;
    return (float) ((double) getWidth() * std::log (1.0 + 20.0 * (double) t) / std::log (logBase));
}

float VelvraGraph::xToFrequency (float x) const noexcept
{
    const float q = x / (float) getWidth();
    const float g = (float) ((std::pow (logBase, (double) q) - 1.0) / 20.0);
    return g * frequencySpan + lowestFrequency;
}

float VelvraGraph::proportionToY (float proportion) const noexcept
{
    return bandTop + bandHeight * (1.0f - proportion);
}

float VelvraGraph::yToProportion (float y) const noexcept
{
    return 1.0f - (y - bandTop) / bandHeight;
}

float VelvraGraph::levelToY (float decibels) const noexcept
{
    return proportionToY ((decibels - lowestLevel) / levelSpan);
}

void VelvraGraph::selectBand (const BandHandle* handle)
{
    if (handle == nullptr)
        return;

    const auto& p = handle->editorParams;
    bandEditor.setBandParameters (p.frequency, p.second, p.third, p.onOff, handle->bandColour);
    const auto& c = handle->editorCaptions;
    bandEditor.setBandCaptions (c[0], c[1], c[2]);
}

void VelvraGraph::selectInitialBand()
{
    selectBand (handles.getNumHandles() > 1 ? &handles.getHandle (1) : nullptr);
}

} // namespace velvra
