// The band-weighting curve as a white line. It is cached as an image and redrawn only when the
// engine's weighting change count moves, so a static weighting costs one comparison per tick.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velvra
{

class VelvraGraph;

class FreqCurve : public juce::Component
{
public:
    explicit FreqCurve (VelvraGraph& graph);

    // [message thread] Once per graph tick: repaints when the weighting was rebuilt.
    void tick();

    // [message thread, or GL thread with the message lock held]
    void paint (juce::Graphics& g) override;

    // What the last paint drew and how often the layer painted, for inspection.
    const juce::Path& getPath() const noexcept { return path; }
    int getPaintCount() const noexcept { return paints; }

private:
    // The weights and what it takes to draw them in the current layout.
    struct CurvePoints
    {
        struct Limits { float lowX, highX, lowY, highY; };

        const VelvraGraph& graph;
        const double* weights;
        const std::vector<float>& binX;
        Limits limits;
        float height;

        // Where a bin is drawn, clamped to the limits.
        juce::Point<float> at (int bin) const noexcept;
        float x (int bin) const noexcept;
        // Orders bins by drawn height without a logarithm: a larger weight is drawn higher, and
        // one that is not positive or not a number lands on the bottom limit like a weight of 0.
        double rank (int bin) const noexcept;
    };

    // Returns the first bin at the right clamp (n when none is).
    int addBinsLeftOfTheClamp (const CurvePoints& points, int n);
    void addBinsAtTheClamp (const CurvePoints& points, int first, int n);

    VelvraGraph& graph;
    int lastChangeCount = -1;
    int paints = 0;
    juce::Path path; // kept between paints for its storage
};

} // namespace velvra
