// The whole graph over the running engine, drawn into images that land in the build tree as
// snapshots/graph-*.png, with a few probes that show the curves and handles where they belong.
#include "GraphFixture.h"

#include <cmath>

namespace velvra::test
{
namespace
{

/** A dark ground under the graph, as the main panel gives it, so that the snapshots read. */
struct Ground : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff2a2d30)); }
};

struct GraphRendering : RunningGraphFixture
{
    void SetUp() override
    {
        prepare();
        makeGraph();
        ground.setBounds (graph->getBounds());
        ground.addAndMakeVisible (*graph);
    }

    void TearDown() override { ground.removeChildComponent (graph.get()); }

    juce::Image settle (const juce::String& name)
    {
        for (int i = 0; i < 30; ++i)
            tickAndPaint();
        graph->timerCallback();
        return snapshot (ground, "graph-" + name);
    }

    // The drawn reduction's y at the point nearest to a frequency.
    float reductionAt (float hertz)
    {
        const float x = graph->frequencyToX (hertz);
        float best = 1e9f, y = 0.0f;
        for (auto p : pathPoints (graph->getReductionCurve().getPath()))
            if (std::abs (p.x - x) < best && p.x > 0.0f && p.x < (float) width)
                best = std::abs (p.x - x), y = p.y;
        return y;
    }

    static bool isWhite (juce::Colour c) { return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235; }

    Ground ground;
};

constexpr float zeroDb = 0.5f * GraphFixture::height;

TEST_F (GraphRendering, DefaultsShowTheGridTheWeightingCurveAndTheHandles)
{
    const auto image = settle ("defaults");

    EXPECT_NEAR (reductionAt (1000.0f), zeroDb, 0.01f) << "silence: no reduction";
    const auto fill = image.getPixelAt (250, 300), ground = image.getPixelAt (250, 150);
    EXPECT_GT (fill.getBlue(), ground.getBlue() + 60) << "the lower half is filled";

    // The +12 dB line (0.12 H) and the 1k line, faint over the ground.
    const int x1k = (int) graph->frequencyToX (1000.0f);
    EXPECT_GT (image.getPixelAt (60, 48).getBrightness(), image.getPixelAt (60, 47).getBrightness());
    EXPECT_GT (image.getPixelAt (x1k, 20).getBrightness(), image.getPixelAt (x1k + 2, 20).getBrightness());

    // The weighting curve crosses the 3 kHz column in white near where its path says.
    const int x4k = (int) graph->frequencyToX (3000.0f);
    int whiteY = -1;
    for (int y = 0; y < height && whiteY < 0; ++y)
        if (isWhite (image.getPixelAt (x4k, y)))
            whiteY = y;
    ASSERT_GE (whiteY, 0);
    float pathY = 0.0f;
    for (auto p : pathPoints (graph->getFreqCurve().getPath()))
        if (std::abs (p.x - (float) x4k - 0.5f) < 1.0f)
            pathY = p.y;
    EXPECT_NEAR ((float) whiteY, pathY, 3.0f);

    for (int i = 0; i < graph->getControlHandler().getNumHandles(); ++i)
    {
        const auto& h = graph->getControlHandler().getHandle (i);
        EXPECT_EQ (image.getPixelAt ((int) h.getX(), (int) h.getY()), h.bandColour) << "handle " << i;
    }
}

TEST_F (GraphRendering, ASteadySineDipsTheReductionAtItsFrequencyAndDeltaFlipsIt)
{
    // At 4 kHz, where band 1 weights the measure most.
    playSine (4000.0);
    auto image = settle ("sine");
    const float dip = reductionAt (4000.0f);
    EXPECT_GT (dip, zeroDb + 10.0f) << "the cut hangs down at the sine";
    EXPECT_NEAR (reductionAt (150.0f), zeroDb, 2.0f) << "and nowhere far from it";
    const int xSine = (int) graph->frequencyToX (4000.0f);
    const int xFar = (int) graph->frequencyToX (150.0f);
    EXPECT_GT (image.getPixelAt (xFar, (int) zeroDb + 4).getBlue(), image.getPixelAt (xSine, (int) zeroDb + 4).getBlue() + 60)
        << "the fill starts below the dip";

    parameter ("delta").setValueNotifyingHost (1.0f);
    image = settle ("sine-delta");
    EXPECT_LT (reductionAt (4000.0f), zeroDb - 10.0f) << "the removed part rises above 0 dB";
    EXPECT_GT (image.getPixelAt (xSine, (int) zeroDb - 4).getBlue(), image.getPixelAt (xFar, (int) zeroDb - 4).getBlue() + 60)
        << "the fill rises above the line at the sine";
    EXPECT_LT (image.getPixelAt (250, 300).getBlue(), 80) << "nothing hangs below the line";
}

TEST_F (GraphRendering, BypassBrightensTheFill)
{
    const auto before = settle ("defaults-again").getPixelAt (250, 300);
    parameter ("bypass").setValueNotifyingHost (1.0f);
    const auto after = settle ("bypass").getPixelAt (250, 300);
    EXPECT_GT (after.getRed(), before.getRed() + 20);
}

TEST_F (GraphRendering, ABandSwitchedOffIsARingAndASelectedHandleShowsItsRingAndEdges)
{
    parameter ("band2").setValueNotifyingHost (0.0f);
    auto& handles = graph->getControlHandler();
    const auto& off = handles.getHandle (2);
    auto image = settle ("band-off");
    const int x = (int) off.getX(), y = (int) off.getY();
    EXPECT_NE (image.getPixelAt (x, y), off.bandColour) << "hollow";
    EXPECT_EQ (image.getPixelAt (x + 4, y).withAlpha ((juce::uint8) 255), off.bandColour) << "its 3-px outline";

    // Band 1 hovered, then pressed: its disc grows, the ring and the band's edges appear.
    const auto& bell = handles.getHandle (1);
    pointAt ({ bell.getX(), bell.getY() });
    graph->timerCallback();
    const auto centre = juce::Point<float> (bell.getX(), bell.getY()).roundToInt();
    handles.mouseDown (mouseEventAt (centre.toFloat()));
    image = settle ("band1-selected");
    handles.mouseUp (mouseEventAt (centre.toFloat()));

    EXPECT_NEAR (bell.discSize, 18.0f, 0.01f);
    EXPECT_NEAR (bell.ringSize, 28.0f, 0.01f);
    EXPECT_EQ (image.getPixelAt (centre.x + 8, centre.y), bell.bandColour) << "the grown disc";
    EXPECT_GT (image.getPixelAt (centre.x, centre.y + 12).getBrightness(), image.getPixelAt (centre.x, centre.y + 16).getBrightness())
        << "the selection ring";

    // The edges lie half the width (2 octaves) below and above 4 kHz: 2 and 8 kHz.
    for (const float edge : { 2000.0f, 8000.0f })
    {
        const int ex = (int) std::lround (graph->frequencyToX (edge));
        const auto line = image.getPixelAt (ex, 30), beside = image.getPixelAt (ex + 3, 30);
        EXPECT_GT (line.getRed(), beside.getRed() + 40) << edge << " Hz edge in the band's red";
    }
}

} // namespace
} // namespace velvra::test
