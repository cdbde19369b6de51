// The weighting curve's tick and path.
#include "FreqCurve.h"

#include "VelvraGraph.h"

namespace velvra
{

FreqCurve::FreqCurve (VelvraGraph& g) : graph (g)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
}

void FreqCurve::tick()
{
    const DspMatrix* weighting = graph.getSnapshot().weighting;
    if (weighting == nullptr)
        return;

    if (const int count = weighting->getChangeCount(); count != lastChangeCount)
    {
        lastChangeCount = count;
        repaint();
    }
}

void FreqCurve::paint (juce::Graphics& g)
{
    path.clear();
    const DisplaySnapshot& snapshot = graph.getSnapshot();
    if (! DisplaySnapshot::drawable (snapshot.weighting))
        return;

    const DspMatrix& weighting = *snapshot.weighting;
    const int n = weighting.getNumColumns();
    const double* m = weighting.getRowPointer (0);
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    // A weight of 0 (minus infinity dB) or one that is not a number lands on the bottom limit.
    const float lowX = -10.0f, highX = w + 10.0f;
    const float lowY = -10.0f, highY = h + 10.0f;

    // Bin 0 (DC) has no place on the logarithmic axis: its weight is drawn linearly at the left edge.
    path.preallocateSpace (3 * n + 4);
    const float startY = (float) ((double) (h - 1.0f) - 200.0 * m[0]);
    path.startNewSubPath (0.0f, std::isfinite (startY) ? startY : clampCoordinate (startY, lowY, highY, highY));

    for (int i = 1; i < n; ++i)
    {
        const float x = graph.frequencyToX (snapshot.binFrequency (i));
        const float y = graph.levelToY (toDecibels (m[i]));
        const float stretched = (y - 2.0f) / h * (h + 4.0f);
        path.lineTo (clampCoordinate (x, lowX, highX, lowX), clampCoordinate (stretched, lowY, highY, highY));
    }

    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

} // namespace velvra
