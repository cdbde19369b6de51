// The frequency display: a logarithmic 20 Hz..20 kHz axis across the width and -12..+12 dB over
// the middle of the height, with four stacked layers (live reduction, grid, weighting curve, band
// handles). The graph owns the one timer of the display: each tick takes one snapshot of the
// engine's curves and then runs the layers' ticks in stacking order.
#pragma once

#include "BandEditorTarget.h"
#include "ControlHandler.h"
#include "DisplaySnapshot.h"
#include "FreqCurve.h"
#include "ReductionCurve.h"
#include "VelvraGrid.h"

#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velvra
{

class VelvraGraph : public juce::Component,
                    public juce::Timer
{
public:
    // [message thread]
    VelvraGraph (VelvraAudioProcessor& processor, BandEditorTarget& bandEditor);
    ~VelvraGraph() override;

    void resized() override;

    // [message thread] Takes the engine's newest display data, then lets each layer react to it.
    void timerCallback() override;

    // [message thread, or GL thread with the message lock held] The data every paint draws from.
    const DisplaySnapshot& getSnapshot() const noexcept { return snapshot; }

    // [message thread, or GL thread with the message lock held] frequencyToX of each of the
    // snapshot's bins (numBins > 0), unclamped: both curves walk the same bins, and the positions
    // change only with the layout, so they cost a logarithm per bin per layout, not per paint.
    const std::vector<float>& binPositions (int numBins);

    // Axis mappings, in the graph's current pixels. They do not clamp.
    float frequencyToX (float hertz) const noexcept;
    float xToFrequency (float x) const noexcept;
    float levelToY (float decibels) const noexcept;
    float proportionToY (float proportion) const noexcept;
    float yToProportion (float y) const noexcept;

    // [message thread] Hands a band to the band editor (nothing for null).
    void selectBand (const BandHandle* handle);
    // [message thread] Shows band 1 in the band editor without marking any handle selected.
    void selectInitialBand();

    ReductionCurve& getReductionCurve() noexcept { return reductionCurve; }
    FreqCurve& getFreqCurve() noexcept { return freqCurve; }
    ControlHandler& getControlHandler() noexcept { return handles; }

private:
    void refreshSnapshot() noexcept;

    VelvraAudioProcessor& processor;
    BandEditorTarget& bandEditor;
    DisplaySnapshot snapshot;

    // binPositions and the layout they were computed for.
    std::vector<float> binX;
    float binXNyquist = 0.0f;
    int binXWidth = 0;

    // The vertical band, set on every layout.
    float bandTop = 0.0f;
    float bandHeight = 0.0f;

    // Back to front; destroyed in the reverse order.
    ReductionCurve reductionCurve;
    VelvraGrid grid;
    FreqCurve freqCurve;
    ControlHandler handles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelvraGraph)
};

} // namespace velvra
