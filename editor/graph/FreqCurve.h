// The band-weighting curve as a white line. It is cached as an image and redrawn only when the
// engine's weighting change count moves, so a static weighting costs one comparison per tick.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    // What the last paint drew, for inspection.
    const juce::Path& getPath() const noexcept { return path; }

private:
    VelvraGraph& graph;
    int lastChangeCount = -1;
    juce::Path path; // kept between paints for its storage
};

} // namespace velvra
