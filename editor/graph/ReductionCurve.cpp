// The reduction layer's gradient, tick and path.
#include "ReductionCurve.h"

#include "VelvraGraph.h"

#include <algorithm>
#include <cmath>

namespace velvra
{

namespace
{
constexpr juce::uint32 baseColour = 0xff75a8bd;
constexpr juce::uint32 darkColour = 0xff3f3f3f;
// One step below the single-precision 0.2, so that old and new weights do not quite sum to 1.
constexpr float newShare = 0.8f;
constexpr float oldShare = 0.19999999f;
// The renderers place edges in 1/256 of a pixel: a smaller move changes no pixel.
constexpr float visibleMove = 1.0f / 256.0f;

bool isOn (const AudioParamChoiceSync& parameter) noexcept { return parameter.getIndex() == 1; }
}

ReductionCurve::ReductionCurve (VelvraAudioProcessor& processor, VelvraGraph& g)
    : parameters (processor.getVelvraParameters()), graph (g)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
}

void ReductionCurve::resized()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    auto c = juce::Colour (baseColour);
    if (isOn (*parameters.bypass))
        c = c.brighter (0.4f);

    fillGradient = juce::ColourGradient (c, 0.2f * w, -2.0f * h, c, 1.5f * w, 2.0f * h, true);
    fillGradient.clearColours();
    fillGradient.addColour (0.0, c);
    fillGradient.addColour (0.5, c);
    fillGradient.addColour (0.63, c.interpolatedWith (juce::Colour (darkColour), 0.04f));
    fillGradient.addColour (0.67, c.interpolatedWith (juce::Colours::white, 0.1f));
    fillGradient.addColour (0.7, c.interpolatedWith (juce::Colours::white, 0.24f));
    fillGradient.addColour (0.8, c.interpolatedWith (juce::Colours::white, 0.3f));
    fillGradient.addColour (1.0, c.interpolatedWith (juce::Colours::white, 0.3f));

    // The gradient is drawn once per layout; each paint only copies it through the curve's shape,
    // which costs a fraction of evaluating a radial gradient per pixel.
    fillImage = {};
    if (getWidth() > 0 && getHeight() > 0)
    {
        // Every stop is opaque, so an image without alpha holds the same pixels and is copied
        // rather than blended wherever the curve covers a pixel whole.
        fillImage = juce::Image (juce::Image::RGB, getWidth(), getHeight(), false);
        juce::Graphics g (fillImage);
        g.setGradientFill (fillGradient);
        g.fillAll();
    }
}

void ReductionCurve::tick()
{
    const bool bypass = isOn (*parameters.bypass);
    const bool delta = isOn (*parameters.delta);
    const bool restyled = bypass != bypassShown || delta != deltaShown;
    if (bypass != bypassShown)
    {
        bypassShown = bypass;
        resized();
    }
    deltaShown = delta;

    const DspMatrix* gains = graph.getSnapshot().gain;
    if (! DisplaySnapshot::drawable (gains))
    {
        // The flat fill without an engine does not change: it is painted once.
        if (restyled || ! flatRequested)
            repaint();
        flatRequested = true;
        return;
    }
    flatRequested = false;

    // A curve that the next paint would leave where it is (a steady signal, silence) is not
    // painted again: what is on screen stays within the renderers' sub-pixel steps of it.
    if (! restyled && ! nextPaintMoves (*gains))
        return;

    if (restyled || deltaShown)
    {
        repaint();
        return;
    }

    // The area spans the full width from its highest point down to the bottom edge, so only the rows
    // from the higher of the last and the next curve down can change; everything above would be
    // composited again for nothing. Easing keeps each point between its last place and its target,
    // and no target lies above the point of the largest gain.
    const float top = std::min ({ paintedTop, highestTarget (*gains), graph.levelToY (0.0f) });
    const int y = juce::jlimit (0, getHeight(), (int) std::floor (top) - 2);
    repaint (0, y, getWidth(), getHeight() - y);
}

float ReductionCurve::highestTarget (const DspMatrix& gains) const
{
    const double* g = gains.getRowPointer (0);
    double largest = 0.0;
    for (int i = 0; i < gains.getNumColumns(); ++i)
        if (! std::isnan (g[i]))
            largest = std::max (largest, g[i]);
    return clampCoordinate (graph.levelToY (toDecibels (largest)), 0.0f, (float) getHeight(), (float) getHeight());
}

void ReductionCurve::paint (juce::Graphics& g)
{
    path.clear();
    const DspMatrix* gains = graph.getSnapshot().gain;
    if (DisplaySnapshot::drawable (gains))
        addCurve (*gains);
    else
        addFlatReduction();

    g.setFillType (juce::FillType (fillImage, {}));
    g.fillPath (path);
    paintedTop = path.getBounds().getY();
}

template <typename PointFunction>
void ReductionCurve::forEachPoint (const DspMatrix& gains, PointFunction&& point)
{
    // Bins closer than a pixel merge into one point that keeps their deepest cut; bins beyond
    // either edge merge into the edge's point. With delta the removed part is shown, so the value
    // is inverted.
    const int n = gains.getNumColumns();
    const float w = (float) getWidth();
    const std::vector<float>& binX = graph.binPositions (n);
    const double* g = gains.getRowPointer (0);
    float gainMinimum = 1.0f;
    float xLast = -1000.0f;
    size_t drawn = 0;

    for (int i = 0; i < n; ++i)
    {
        const float x = clampCoordinate (binX[(size_t) i], 0.0f, w, 0.0f);
        const float gain = (float) g[i];
        gainMinimum = std::isnan (gain) ? 0.0f : std::min (gainMinimum, gain);

        if (i != n - 1 && x - xLast < 1.0f)
            continue;

        const float value = deltaShown ? 1.0f / gainMinimum : gainMinimum;
        point (drawn++, x, graph.levelToY (toDecibels ((double) value)));
        xLast = x;
        gainMinimum = 1.0f;
    }
}

float ReductionCurve::easedY (size_t drawn, float y) const noexcept
{
    // With delta a gain of 0 is inverted to infinity, so the limits swap.
    const float h = (float) getHeight();
    return clampCoordinate (newShare * y + oldShare * smoothedY[drawn], 0.0f, h, deltaShown ? 0.0f : h);
}

void ReductionCurve::addFlatReduction()
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float zeroDb = graph.levelToY (0.0f);
    path.startNewSubPath (w, h);
    path.lineTo (0.0f, h);
    path.lineTo (0.0f, zeroDb);
    path.lineTo (w, zeroDb);
    path.closeSubPath();
}

void ReductionCurve::addCurve (const DspMatrix& gains)
{
    const int n = gains.getNumColumns();
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float zeroDb = graph.levelToY (0.0f);

    // A new bin count (oversampling, resolution or sample rate) starts again from the 0 dB line.
    if (smoothedY.size() != (size_t) n)
        smoothedY.assign ((size_t) n, zeroDb);

    path.preallocateSpace (3 * n + 8);
    if (deltaShown)
    {
        path.startNewSubPath (0.0f, zeroDb);
    }
    else
    {
        path.startNewSubPath (w, h);
        path.lineTo (0.0f, h);
    }

    forEachPoint (gains, [this] (size_t drawn, float x, float y)
                  {
                      const float eased = easedY (drawn, y);
                      path.lineTo (x, eased);
                      smoothedY[drawn] = eased;
                  });

    path.closeSubPath();
}

bool ReductionCurve::nextPaintMoves (const DspMatrix& gains)
{
    if (smoothedY.size() != (size_t) gains.getNumColumns())
        return true;

    float largestMove = 0.0f;
    forEachPoint (gains, [this, &largestMove] (size_t drawn, float, float y)
                  { largestMove = std::max (largestMove, std::abs (easedY (drawn, y) - smoothedY[drawn])); });
    return largestMove >= visibleMove;
}

} // namespace velvra
