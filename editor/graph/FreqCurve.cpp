// The weighting curve's tick and path.
#include "FreqCurve.h"

#include "VelvraGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velvra
{

namespace
{
// How far, in pixels, a left-out bin may lie from the line drawn without it: a hundredth of a
// pixel moves the anti-aliased edge of the stroke by less than 3 of 255 levels.
constexpr float tolerance = 0.01f;
// The software renderer anti-aliases the stroke of a segment a few pixels long slightly
// differently from that of the many short ones it replaces, even where both pass through the same
// places (by up to a tenth of an edge pixel's coverage); segments under half a pixel across draw
// as the bins would.
constexpr float longestSegment = 0.5f;

// The bins that one straight segment from the anchor can stand for: the segment may pass no
// further than the tolerance from each of them, which keeps its slope inside a wedge that every
// bin taken narrows. Measured vertically, which bounds the distance in any direction too.
struct Segment
{
    juce::Point<float> anchor;
    float lowSlope = -std::numeric_limits<float>::infinity();
    float highSlope = std::numeric_limits<float>::infinity();

    bool take (juce::Point<float> p) noexcept
    {
        const float dx = p.x - anchor.x;
        if (! (dx > 0.0f) || dx > longestSegment)
            return false;
        const float dy = p.y - anchor.y;
        const float perPixel = 1.0f / dx;
        const float slope = dy * perPixel;
        if (! (slope >= lowSlope && slope <= highSlope))
            return false;
        lowSlope = std::max (lowSlope, (dy - tolerance) * perPixel);
        highSlope = std::min (highSlope, (dy + tolerance) * perPixel);
        return true;
    }
};
}

float FreqCurve::CurvePoints::x (int bin) const noexcept
{
    return clampCoordinate (binX[(size_t) bin], limits.lowX, limits.highX, limits.lowX);
}

juce::Point<float> FreqCurve::CurvePoints::at (int bin) const noexcept
{
    // A weight of 0 (minus infinity dB) or one that is not a number lands on the bottom limit.
    const float y = graph.levelToY (toDecibels (weights[bin]));
    const float stretched = (y - 2.0f) / height * (height + 4.0f);
    return { x (bin), clampCoordinate (stretched, limits.lowY, limits.highY, limits.highY) };
}

double FreqCurve::CurvePoints::rank (int bin) const noexcept
{
    return weights[bin] > 0.0 ? weights[bin] : 0.0;
}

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
    ++paints;
    path.clear();
    const DisplaySnapshot& snapshot = graph.getSnapshot();
    if (! DisplaySnapshot::drawable (snapshot.weighting))
        return;

    const DspMatrix& weighting = *snapshot.weighting;
    const int n = weighting.getNumColumns();
    const double* m = weighting.getRowPointer (0);
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const CurvePoints points { graph, m, graph.binPositions (n), { -10.0f, w + 10.0f, -10.0f, h + 10.0f }, h };

    // Bin 0 (DC) has no place on the logarithmic axis: its weight is drawn linearly at the left edge.
    path.preallocateSpace (3 * n + 4);
    const float startY = (float) ((double) (h - 1.0f) - 200.0 * m[0]);
    path.startNewSubPath (0.0f, std::isfinite (startY) ? startY : clampCoordinate (startY, points.limits.lowY, points.limits.highY, points.limits.highY));
    const int firstAtTheClamp = addBinsLeftOfTheClamp (points, n);
    addBinsAtTheClamp (points, firstAtTheClamp, n);

    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

int FreqCurve::addBinsLeftOfTheClamp (const CurvePoints& points, int n)
{
    // At the finer resolutions several bins share a pixel, and most of them lie on the straight
    // segments between their neighbours: stroking them costs time and changes nothing drawn.
    // Every drawn point is a bin's own point, so a peak or notch keeps its height.
    int bin = 1;
    if (bin >= n || points.x (bin) >= points.limits.highX)
        return bin;

    Segment segment { points.at (bin) };
    path.lineTo (segment.anchor);
    juce::Point<float> last = segment.anchor;
    bool lastDrawn = true;

    for (++bin; bin < n && points.x (bin) < points.limits.highX; ++bin)
    {
        const juce::Point<float> p = points.at (bin);
        bool drawn = false;
        if (! segment.take (p))
        {
            // The segment ends at the last bin it could stand for and the next one starts there.
            if (! lastDrawn)
                path.lineTo (last);
            segment = Segment { last };
            if (! segment.take (p)) // only where bins share an x
            {
                path.lineTo (p);
                segment = Segment { p };
                drawn = true;
            }
        }
        last = p;
        lastDrawn = drawn;
    }

    if (! lastDrawn)
        path.lineTo (last);
    return bin;
}

void FreqCurve::addBinsAtTheClamp (const CurvePoints& points, int first, int n)
{
    // The bins right of the clamp all lie on one vertical line; what the stroke covers there is
    // the span between the highest and the lowest of them, entered at the first, left at the last.
    if (first >= n)
        return;

    int highest = first, lowest = first;
    for (int i = first + 1; i < n; ++i)
    {
        if (points.rank (i) > points.rank (highest))
            highest = i;
        else if (points.rank (i) < points.rank (lowest))
            lowest = i;
    }

    int previous = -1;
    for (const int bin : { first, std::min (highest, lowest), std::max (highest, lowest), n - 1 })
    {
        if (bin == previous)
            continue;
        path.lineTo (points.at (bin));
        previous = bin;
    }
}

} // namespace velvra
