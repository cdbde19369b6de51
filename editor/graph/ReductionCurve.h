// The back layer of the graph: the gain reduction of the engine's last analysed frame, eased from
// paint to paint and filled with a radial gradient whose colour brightens while bypassed.
#pragma once

#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velvra
{

class VelvraGraph;

class ReductionCurve : public juce::Component
{
public:
    ReductionCurve (VelvraAudioProcessor& processor, VelvraGraph& graph);

    // [message thread] Once per graph tick: follows bypass and delta and asks for a repaint
    // unless the next paint would draw what is already there.
    void tick();

    // [message thread, or GL thread with the message lock held]
    void paint (juce::Graphics& g) override;
    void resized() override;

    // What the last paint drew, for inspection.
    const juce::Path& getPath() const noexcept { return path; }
    const std::vector<float>& getSmoothedY() const noexcept { return smoothedY; }
    const juce::ColourGradient& getFillGradient() const noexcept { return fillGradient; }

private:
    void addCurve (const DspMatrix& gains);
    void addFlatReduction();
    // The y of the curve's highest possible target point for these gains.
    float highestTarget (const DspMatrix& gains) const;
    // Whether a paint now would move a point of the curve by a visible amount.
    bool nextPaintMoves (const DspMatrix& gains);
    // Calls point (index of the drawn point, x, target y) for every point the curve draws.
    template <typename PointFunction>
    void forEachPoint (const DspMatrix& gains, PointFunction&& point);
    // Where a paint puts a drawn point that heads for y.
    float easedY (size_t drawn, float y) const noexcept;

    const VelvraParameters& parameters;
    VelvraGraph& graph;

    // The y of every drawn point at the previous paint, indexed by drawn point.
    std::vector<float> smoothedY;
    juce::ColourGradient fillGradient;
    juce::Image fillImage; // the gradient, drawn once per layout
    juce::Path path; // kept between paints for its storage
    float paintedTop = 0.0f; // the top of the last painted area; 0 repaints everything until then
    bool bypassShown = false;
    bool deltaShown = false;
    bool flatRequested = false; // the last tick asked for the flat fill without an engine
};

} // namespace velvra
