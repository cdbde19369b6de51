// Shared pieces of the graph tests: an engine whose display curves a test writes by hand, a band
// editor that records what the graph hands it, and a graph of the editor's size on a processor
// built with either engine.
#pragma once

#include "../EditorFixture.h"

#include "graph/VelvraGraph.h"
#include "widgets/PointerPosition.h"

#include "DspMatrix.h"
#include "VelvraModule.h"

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace velvra::test
{

/** A stand-in engine whose display is whatever the test puts in it; audio passes through. */
class DisplayEngine final : public DspModule
{
public:
    // [test thread] Curves of this many bins (FFT size 2 (bins - 1)) at the sample rate, gains 1
    // and weights 1 everywhere.
    void setBins (int bins, double rate = 44100.0)
    {
        sampleRate = rate;
        fftSize = 2 * (bins - 1);
        gain.setSize (bins, 1);
        gain.fill (1.0);
        weighting.setSize (bins, 1);
        weighting.fill (1.0);
        weighting.setChangeCount (1);
    }

    DspMatrix gain, weighting;
    double sampleRate = 44100.0;
    int fftSize = 0;
    int refreshes = 0;

    bool pushSample (double, int) noexcept override { return false; }
    double popSample (int, bool) noexcept override { return 0.0; }
    void prepare (double, int, int) override {}
    void beginBlock() noexcept override {}
    void setDepth (double) noexcept override {}
    void setSelectivity (double) noexcept override {}
    void setSharpness (double) noexcept override {}
    void setStereoLink (double) noexcept override {}
    void setTrim (double) noexcept override {}
    void setMix (double) noexcept override {}
    void setDelta (bool) noexcept override {}
    void setBypass (bool) noexcept override {}
    void setBandFrequency (int, double) noexcept override {}
    void setBandWidth (int, double) noexcept override {}
    void setBandSensitivity (int, double) noexcept override {}
    void setBandEnabled (int, bool) noexcept override {}
    void setOversampling (int) noexcept override {}
    void setResolution (int) noexcept override {}
    const DspMatrix* getWeightingCurve() const noexcept override { return &weighting; }
    const DspMatrix* getGainCurve() const noexcept override { return &gain; }
    float getBinFrequency (int bin) const noexcept override
    {
        return (float) ((double) ((float) bin / (float) fftSize) * sampleRate);
    }
    void processFrame() noexcept override {}
    void processFrameBypassed() noexcept override {}
    void reset() noexcept override {}
    void refreshDisplay() noexcept override { ++refreshes; }
};

/** Records every band handed to the band editor. */
struct RecordingBandEditor : BandEditorTarget
{
    struct Selection
    {
        BandHandle::EditorParams params;
        juce::Colour colour;
        std::array<juce::String, 3> captions;
    };

    void setBandParameters (AudioParamFloatSync* frequency, AudioParamFloatSync* second, AudioParamFloatSync* third,
                            AudioParamChoiceSync* onOff, const juce::Colour& colour) override
    {
        selections.push_back ({ { frequency, second, third, onOff }, colour, {} });
    }

    void setBandCaptions (juce::String first, juce::String second, juce::String third) override
    {
        ASSERT_FALSE (selections.empty()) << "captions come right after the parameters";
        selections.back().captions = { first, second, third };
    }

    std::vector<Selection> selections;
};

/** The graph at the editor's size over a processor, prepared on the engine the test chooses. */
struct GraphFixture : ::testing::Test
{
    static constexpr int width = 505, height = 400;

    GraphFixture() : GraphFixture ([this] (const EngineConstants&) -> std::unique_ptr<DspModule>
                                   {
                                       auto fresh = std::make_unique<DisplayEngine>();
                                       fresh->setBins (2049);
                                       engine = fresh.get();
                                       return fresh;
                                   })
    {
    }

    explicit GraphFixture (VelvraAudioProcessor::EngineFactory factory) : processor (std::move (factory))
    {
        processor.addListener (&host);
    }

    ~GraphFixture() override
    {
        graph.reset();
        PointerPosition::setForTesting (std::nullopt);
        processor.removeListener (&host);
    }

    VelvraGraph& makeGraph()
    {
        graph = std::make_unique<VelvraGraph> (processor, bandEditor);
        graph->setBounds (0, 0, width, height);
        graph->setVisible (true);
        graph->stopTimer(); // the test ticks by hand
        return *graph;
    }

    void prepare (double sampleRate = 44100.0, int blockSize = 512)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // One tick, then one paint of the whole graph.
    juce::Image tickAndPaint()
    {
        graph->timerCallback();
        return graph->createComponentSnapshot (graph->getLocalBounds(), true, 1.0f);
    }

    // Places the pointer at a point of the graph (its own coordinates).
    void pointAt (juce::Point<float> p)
    {
        PointerPosition::setForTesting (graph->localPointToGlobal (p.roundToInt()));
    }

    // A left-button event on the handle layer at a whole-pixel point of it.
    juce::MouseEvent mouseEventAt (juce::Point<float> p, bool ctrl = false, int clicks = 1)
    {
        const auto mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (ctrl ? juce::ModifierKeys::ctrlModifier : 0));
        return mouseAt (graph->getControlHandler(), p.roundToInt().toFloat(), mods, clicks);
    }

    juce::AudioProcessorParameterWithID& parameter (const juce::String& id) { return parameterWithId (processor, id); }

    TemporaryRoots roots;
    DisplayEngine* engine = nullptr;
    VelvraAudioProcessor processor;
    RecordingHost host;
    RecordingBandEditor bandEditor;
    std::unique_ptr<VelvraGraph> graph;
};

/** Counts the repaint requests of a layer without children, which it still paints as its own. */
struct RepaintCounter : juce::CachedComponentImage
{
    // The layer owns the counter from here on; installing it is not counted.
    explicit RepaintCounter (juce::Component& layerToWatch) : layer (layerToWatch)
    {
        layer.setCachedComponentImage (this);
        requests = 0;
    }

    void paint (juce::Graphics& g) override { layer.paint (g); }
    bool invalidateAll() override { return invalidate (layer.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++requests;
        return true;
    }
    void releaseResources() override {}

    juce::Component& layer;
    int requests = 0;
};

/** Every point a path passes through, in order (curves by their end points). */
inline std::vector<juce::Point<float>> pathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

/** The same graph over the real engine. */
struct RunningGraphFixture : GraphFixture
{
    RunningGraphFixture()
        : GraphFixture ([] (const EngineConstants& k) -> std::unique_ptr<DspModule> { return std::make_unique<VelvraModule> (k); })
    {
    }

    // Plays a steady sine through the processor for about a second.
    void playSine (double hertz, float amplitude = 0.5f, int blocks = 90)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto v = amplitude * (float) std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * hertz / 44100.0;
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            processor.processBlock (buffer, midi);
        }
    }

    double phase = 0.0;
};

} // namespace velvra::test
