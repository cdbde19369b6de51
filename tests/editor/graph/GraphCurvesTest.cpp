// The graph's axes and its two curves, drawn from display data that the test writes by hand:
// the eased reduction with its merging of bins, delta and bypass, painted again only when it
// moves and while its window is on screen, and the weighting curve that repaints only when the
// engine says it changed. No curve value ever puts a NaN into a path.
#include "GraphFixture.h"
#include "WindowVisibility.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace velvra::test
{
namespace
{

// Writes gains and weights straight into the engine's display data, lets the graph tick and paint,
// and reads the resulting paths back point by point. The reduction curve eases towards its data
// with each paint, so tests paint many times to settle it or count paints to measure the easing.
// The weighting curve has no easing and follows a change count, so new values show only once that
// count differs. Expected heights come from the graph's own axis functions, which is why the axes
// are tested first.
constexpr float W = (float) GraphFixture::width;
constexpr float H = (float) GraphFixture::height;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using GraphAxes = GraphFixture;

TEST_F (GraphAxes, MapTheEndsAndLinesWhereTheLayoutPutsThem)
{
    auto& graph = makeGraph();
    EXPECT_FLOAT_EQ (graph.frequencyToX (20.0f), 0.0f);
    EXPECT_FLOAT_EQ (graph.frequencyToX (20000.0f), W);
    // 0 Hz has no place on the visible axis; it must still land left of it, since the curves rely
    // on clamping bin 0 to an edge.
    EXPECT_LT (graph.frequencyToX (0.0f), 0.0f);
    EXPECT_GT (graph.frequencyToX (22050.0f), W);

    // The scale is linear in dB, with 0.38 of the height for 12 dB. -24 dB gives 0.5 + 2 * 0.38 =
    // 1.26, below the bottom edge, so the axis itself does not clamp.
    const struct { float decibels, share; } levels[] { { -12.0f, 0.88f }, { 0.0f, 0.5f }, { 12.0f, 0.12f }, { -24.0f, 1.26f } };
    for (const auto& level : levels)
        EXPECT_FLOAT_EQ (graph.levelToY (level.decibels), level.share * H) << level.decibels << " dB";

    for (const float p : { -0.5f, 0.0f, 0.25f, 1.0f, 1.5f })
        EXPECT_NEAR (graph.yToProportion (graph.proportionToY (p)), p, 1e-6f) << "no clamping either way";
}

TEST_F (GraphAxes, FrequencyToXAndBackReturnTheFrequencyInSinglePrecision)
{
    auto& graph = makeGraph();
    // The tolerance is relative, four float epsilons of the frequency: about 0.00001 Hz at 20 Hz
    // and 0.01 Hz at 20 kHz.
    for (const float f : { 20.0f, 20.5f, 31.7f, 100.0f, 999.0f, 2000.0f, 12345.0f, 20000.0f })
        EXPECT_NEAR (graph.xToFrequency (graph.frequencyToX (f)), f, 4.0f * std::numeric_limits<float>::epsilon() * f) << f;
    EXPECT_GT (graph.xToFrequency (2.0f * W), 20000.0f) << "no clamping";
}

//==============================================================================
struct ReductionCurveTest : GraphFixture
{
    void SetUp() override
    {
        // The engine must exist before the graph's first tick here; the opposite order has its own
        // test further down.
        prepare();
        makeGraph();
    }

    // Changes the data only. The curve notices at the next tick and needs no change count for it.
    void setAllGains (double value) { engine->gain.fill (value); }

    // One tick and one paint per round, because the easing advances by one step per paint.
    void paintTimes (int n)
    {
        for (int i = 0; i < n; ++i)
            tickAndPaint();
    }

    // The drawn curve without the corners that close the filled area.
    std::vector<juce::Point<float>> curve()
    {
        // Needs a path painted since delta last changed: the number of corners is chosen from the
        // parameter's present value, while the path dates from the last paint.
        auto points = pathPoints (graph->getReductionCurve().getPath());
        const bool delta = processor.getVelvraParameters().delta->getIndex() == 1;
        // Without delta the path starts with the two bottom corners, (W, H) and (0, H). With delta
        // the area closes on the 0 dB line and has a single extra point.
        points.erase (points.begin(), points.begin() + (delta ? 1 : 2));
        return points;
    }
};

TEST_F (ReductionCurveTest, AtZeroDecibelsTheAreaIsTheLowerHalfAndWithDeltaOnlyTheLine)
{
    // Each paint leaves a fifth of the distance, so after 40 paints nothing measurable remains.
    paintTimes (40);
    auto points = curve();
    ASSERT_FALSE (points.empty());
    EXPECT_EQ (points.front().x, 0.0f) << "bin 0 is clamped to the left edge";
    EXPECT_FLOAT_EQ (points.back().x, W) << "the Nyquist bin lies right of 20 kHz";
    size_t insideTheWidth = 0;
    for (auto p : points)
    {
        EXPECT_NEAR (p.y, 0.5f * H, 1e-3f);
        insideTheWidth += p.x < W ? 1 : 0;
    }
    // Bins that share a pixel column are merged, so the number of points is bound by the width and
    // not by the number of bins. One more is allowed for the edge.
    EXPECT_LE (insideTheWidth, (size_t) W + 1) << "at most one point per pixel column";

    parameter ("delta").setValueNotifyingHost (1.0f);
    paintTimes (40);
    const auto bounds = graph->getReductionCurve().getPath().getBounds();
    EXPECT_NEAR (bounds.getY(), 0.5f * H, 1e-3f);
    EXPECT_NEAR (bounds.getHeight(), 0.0f, 1e-3f) << "with delta the area collapses to the 0 dB line";
}

TEST_F (ReductionCurveTest, ASuddenDropCoversEightyPercentThenAFifthOfTheRestPerPaint)
{
    paintTimes (40);
    setAllGains (0.25);
    // A gain of 0.25 is -12.04 dB, which lies at about 0.881 H, so the whole way down from the 0
    // dB line is about 0.381 H.
    const float target = graph->levelToY ((float) (20.0 * std::log10 (0.25)));
    float remaining = target - 0.5f * H;

    // The shares of the way still to go after one, two and three paints: 0.2, 0.2 * 0.2 and 0.2 *
    // 0.2 * 0.2.
    for (const float share : { 0.2f, 0.04f, 0.008f })
    {
        paintTimes (1);
        // All bins have the same gain, so any point away from the ends would do as the sample.
        remaining = target - curve()[100].y;
        EXPECT_NEAR (remaining, share * (target - 0.5f * H), 1e-3f);
    }
}

TEST_F (ReductionCurveTest, BinsInsideOnePixelDrawTheirDeepestCutAndNeverAGainAboveOne)
{
    // Around 16 kHz one pixel column holds several bins: one of them cuts 6 dB, the others boost.
    setAllGains (2.0);
    const int dippedBin = 1500;
    // The neighbours in the same column have a gain of 2. An average or the last bin's value would
    // hide this cut, so the merging has to keep the lowest gain.
    engine->gain.setValue (0.5, dippedBin, 0);
    paintTimes (60);

    const float dipX = graph->frequencyToX (engine->getBinFrequency (dippedBin));
    float deepest = 0.0f;
    for (auto p : curve())
    {
        EXPECT_GE (p.y, 0.5f * H - 1e-3f) << "a boost shows as 0 dB, at x " << p.x;
        if (p.y > deepest)
            deepest = p.y;
        // The merged point may sit anywhere within its pixel column, so points up to 2 px away are
        // exempt from lying on the 0 dB line.
        if (std::abs (p.x - dipX) > 2.0f)
            EXPECT_NEAR (p.y, 0.5f * H, 1e-3f);
    }
    // 0.5 is -6.02 dB, at about 0.69 H: the cut keeps its full depth although it is a single bin
    // among several.
    EXPECT_NEAR (deepest, graph->levelToY ((float) (20.0 * std::log10 (0.5))), 1e-2f);
}

TEST_F (ReductionCurveTest, DeltaFlipsTheCurveAndBypassBrightensTheFillAtTheNextTick)
{
    setAllGains (0.25);
    paintTimes (40);
    EXPECT_GT (curve()[50].y, 0.5f * H);

    const auto base = graph->getReductionCurve().getFillGradient().getColour (0);
    parameter ("bypass").setValueNotifyingHost (1.0f);
    parameter ("delta").setValueNotifyingHost (1.0f);
    // Setting a parameter repaints nothing by itself; the curve reads bypass and delta when the
    // graph ticks.
    EXPECT_EQ (graph->getReductionCurve().getFillGradient().getColour (0), base) << "nothing before the tick";

    paintTimes (40);
    // Delta mirrors the curve about the 0 dB line: a gain of 0.25 is drawn at the height of 1 /
    // 0.25 = 4, so +12.04 dB instead of -12.04 dB.
    EXPECT_NEAR (curve()[50].y, graph->levelToY ((float) (20.0 * std::log10 (4.0))), 1e-2f);
    // Still one step brighter after 40 ticks, so the colour is derived from the base each time and
    // does not brighten further with every tick.
    EXPECT_EQ (graph->getReductionCurve().getFillGradient().getColour (0), base.brighter (0.4f));

    parameter ("bypass").setValueNotifyingHost (0.0f);
    paintTimes (1);
    EXPECT_EQ (graph->getReductionCurve().getFillGradient().getColour (0), base);
}

TEST_F (ReductionCurveTest, ASettledCurveAsksForNoPaintUntilItMoves)
{
    auto* counter = new RepaintCounter (graph->getReductionCurve());
    for (const bool delta : { false, true })
    {
        parameter ("delta").setValueNotifyingHost (delta ? 1.0f : 0.0f);
        setAllGains (0.5);
        paintTimes (40);
        // The requests made while the curve was settling do not count.
        counter->requests = 0;
        paintTimes (5);
        EXPECT_EQ (counter->requests, 0) << "delta " << delta;

        // A move far below a pixel shows: one point is enough.
        engine->gain.setValue (0.5 * 0.999, 300, 0);
        paintTimes (1);
        EXPECT_EQ (counter->requests, 1) << "delta " << delta;
    }
}

TEST_F (ReductionCurveTest, TheGraphRestsWhileItsWindowIsOffScreen)
{
    // The host's window holds the graph's own, as the plug-in wrappers hold the editor's.
    juce::Component hostWindow;
    hostWindow.setBounds (0, 0, width, height);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);
    // The graph becomes a native child of the host's window. Hiding that window leaves the graph's
    // own visible flag set, so the flag alone cannot tell whether it is on screen.
    graph->addToDesktop (0, hostWindow.getWindowHandle());
    auto* counter = new RepaintCounter (graph->getReductionCurve());

    struct Case
    {
        const char* state;
        std::function<void()> apply;
        bool ticks;
    };
    // Each case continues from the state the previous one left, so the order matters.
    const Case cases[] = {
        { "on screen", [] {}, true },
        { "host window hidden", [&] { hostWindow.setVisible (false); }, false },
        { "shown again", [&] { hostWindow.setVisible (true); }, true },
        { "graph hidden", [&] { graph->setVisible (false); }, false },
    };

    double gain = 0.5;
    for (const auto& c : cases)
    {
        c.apply();
        const int refreshes = engine->refreshes;
        counter->requests = 0;
        // Halving the gain each time leaves the curve something new to draw in every case. With a
        // settled curve a missing repaint would prove nothing.
        setAllGains (gain *= 0.5);
        // The graph asks the X server afresh once the last answer has expired.
        juce::Thread::sleep ((int) WindowVisibility::answerLifetimeMs + 1);
        graph->timerCallback();
        // Off screen the tick does not even ask the engine for fresh data, which is checked apart
        // from the repaint request.
        EXPECT_EQ (engine->refreshes > refreshes, c.ticks) << c.state;
        EXPECT_EQ (counter->requests > 0, c.ticks) << c.state;
    }

    // The fixture's graph outlives the local host window, so its native window has to go before
    // the parent window does.
    graph->removeFromDesktop();
}

TEST_F (ReductionCurveTest, ANewBinCountStartsAgainFromTheZeroDecibelLine)
{
    setAllGains (0.25);
    paintTimes (40);
    const float target = graph->levelToY ((float) (20.0 * std::log10 (0.25)));

    engine->setBins (4097);
    // Fills the columns of the new layout with the same gain as before, so only the restart of the
    // easing can move the curve.
    setAllGains (0.25);
    paintTimes (1);
    EXPECT_EQ (graph->getReductionCurve().getSmoothedY().size(), 4097u);
    // One paint from the 0 dB line covers 80 % of the way, to about 0.805 H. Carrying the old
    // eased heights over would put the curve at the target of 0.881 H at once.
    EXPECT_NEAR (curve()[100].y, 0.8f * target + 0.2f * 0.5f * H, 1e-3f);
}

TEST_F (ReductionCurveTest, ValuesThatAreNotFiniteLandOnTheLimitsOfZeroGain)
{
    // Curve values an engine should never hand over: each lands where a gain of 0 would.
    const struct { double gain; float plain, delta; } cases[] {
        { 0.0, H, 0.0f }, { nan, H, 0.0f }, { -1.0, H, 0.0f }, { inf, 0.5f * H, 0.5f * H },
    };
    for (const auto& c : cases)
    {
        for (const bool delta : { false, true })
        {
            parameter ("delta").setValueNotifyingHost (delta ? 1.0f : 0.0f);
            setAllGains (c.gain);
            // Ten paints leave 0.2 to the power of 10, about a ten-millionth of the way. The eased
            // heights carry over between cases, so a NaN that got into them would fail the later
            // cases too.
            paintTimes (10);
            for (auto p : pathPoints (graph->getReductionCurve().getPath()))
            {
                ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y)) << "gain " << c.gain;
                EXPECT_TRUE (p.x >= 0.0f && p.x <= W && p.y >= 0.0f && p.y <= H);
            }
            EXPECT_NEAR (curve()[100].y, delta ? c.delta : c.plain, 1e-3f) << "gain " << c.gain << (delta ? " with delta" : "");
        }
    }
}

using ReductionCurveWithoutEngine = GraphFixture;

TEST_F (ReductionCurveWithoutEngine, FillsTheLowerHalfUntilTheEngineAppears)
{
    makeGraph();
    tickAndPaint();
    // Bottom right, bottom left, then the 0 dB line from left to right: the same outline a settled
    // curve at a gain of 1 fills.
    const std::vector<juce::Point<float>> flat { { W, H }, { 0.0f, H }, { 0.0f, 0.5f * H }, { W, 0.5f * H } };
    EXPECT_EQ (pathPoints (graph->getReductionCurve().getPath()), flat);

    auto* counter = new RepaintCounter (graph->getReductionCurve());
    tickAndPaint();
    EXPECT_EQ (counter->requests, 0) << "the flat fill is painted once";

    // The engine appears after the graph was built and painted, so the graph has to look for it at
    // each tick.
    prepare();
    engine->gain.fill (0.25);
    tickAndPaint();
    EXPECT_GT (counter->requests, 0);
    EXPECT_GT (engine->refreshes, 0) << "picked up at a tick, without a notification";
    EXPECT_GT (pathPoints (graph->getReductionCurve().getPath()).size(), 100u);
}

//==============================================================================
struct FreqCurveTest : GraphFixture
{
    // How often the weighting layer painted since the last call.
    int weightingPaints()
    {
        // The layer's count only grows, so the difference from the last call gives the paints of
        // one step.
        const int paints = graph->getFreqCurve().getPaintCount() - counted;
        counted += paints;
        return paints;
    }

    // The layer's paint count at the last call. From 0, the first call covers everything since the
    // graph was created.
    int counted = 0;
};

TEST_F (FreqCurveTest, RepaintsOnlyWhenTheChangeCountMoves)
{
    prepare();
    makeGraph();
    // The count alone decides. New values and even a new number of bins stay undrawn while it is
    // the same, and any difference triggers a paint, also a step back from 2 to 1.
    const struct { const char* step; std::function<void()> change; int paints; } steps[] {
        { "first tick with an engine", [] {}, 1 },
        { "same count", [] {}, 0 },
        { "values changed, count kept", [this] { engine->weighting.fill (0.5); }, 0 },
        { "count moved", [this] { engine->weighting.incrementChangeCount(); }, 1 },
        { "reconfigured to the same count", [this] { engine->setBins (4097); engine->weighting.setChangeCount (2); }, 0 },
        { "count moved back", [this] { engine->weighting.setChangeCount (1); }, 1 },
    };
    for (const auto& s : steps)
    {
        s.change();
        tickAndPaint();
        // The second tick checks that a change is painted once and not again at each tick.
        tickAndPaint();
        EXPECT_EQ (weightingPaints(), s.paints) << s.step;
    }
}

TEST_F (FreqCurveTest, StartsLinearlyAtBinZeroAndClampsEveryOtherPoint)
{
    // At 96 kHz the bins above 20 kHz reach far enough right to be clamped.
    prepare();
    makeGraph();
    engine->setBins (2049, 96000.0);
    auto& m = engine->weighting;
    m.setValue (0.5, 0, 0);
    // Zero, NaN and negative weights end 10 px below the bottom edge, infinite and huge ones 10 px
    // above the top. 1e300 is finite, but 6000 dB would lie far outside the component.
    const struct { int bin; double weight; float y; } cases[] {
        { 100, 0.0, H + 10.0f },
        { 200, nan, H + 10.0f },
        { 300, -2.0, H + 10.0f },
        { 400, inf, -10.0f },
        { 500, 1e300, -10.0f },
    };
    for (const auto& c : cases)
        m.setValue (c.weight, c.bin, 0);
    // The first tick with an engine paints whatever the change count is, so writing the values
    // beforehand is enough.
    tickAndPaint();

    // Bins on a straight stretch of the curve may be left out, never one that stands out.
    const auto points = pathPoints (graph->getFreqCurve().getPath());
    // Exact comparison of x works because the curve and the test compute it with the same
    // function. A bin that was left out gives no value and fails the comparison below.
    const auto drawnY = [&] (int bin) -> std::optional<float>
    {
        const float x = graph->frequencyToX (engine->getBinFrequency (bin));
        for (auto p : points)
            if (p.x == x)
                return p.y;
        return std::nullopt;
    };
    ASSERT_GE (points.size(), 2u);
    // Bin 0 has no place on the frequency axis and is drawn as H - 1 - 200 * weight, which for 0.5
    // is 100 px above H - 1.
    EXPECT_EQ (points[0], juce::Point<float> (0.0f, H - 1.0f - 100.0f)) << "bin 0 drawn linearly";
    EXPECT_EQ (points[1].x, graph->frequencyToX (engine->getBinFrequency (1)));
    EXPECT_FLOAT_EQ (points[1].y, (0.5f * H - 2.0f) / H * (H + 4.0f)) << "0 dB, stretched by 4 px";
    for (const auto& c : cases)
        EXPECT_EQ (drawnY (c.bin), c.y) << "weight " << c.weight;
    for (auto p : points)
        ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
    EXPECT_EQ (points.back().x, W + 10.0f) << "the Nyquist bin lies right of 20 kHz";
}

TEST_F (FreqCurveTest, LeavesOutOnlyBinsThatTheDrawnLinePassesAnyway)
{
    // At 96 kHz and the finest resolution many bins share a pixel. The curve may draw fewer
    // points than bins, but every drawn point is a bin's own point, and every bin left out lies
    // within a hair of the line drawn in its place: a one-bin peak or notch keeps its height.
    prepare();
    makeGraph();
    // Bins are 48000 / 16384, about 2.93 Hz apart, so bin 3413 lies near 10 kHz and bin 12000 near
    // 35 kHz, right of the visible axis.
    engine->setBins (16385, 96000.0);
    const auto bell = [] (double hz, double centre, double sharpness)
    {
        // Bin 0 is treated as 1 Hz, so the logarithm stays finite.
        const double octaves = std::log2 (std::max (hz, 1.0) / centre);
        // 1 at the centre, falling with the square of the distance in octaves: with a sharpness of
        // 4, one octave away leaves exp (-4), about 0.018.
        return std::exp (-sharpness * octaves * octaves);
    };
    const struct { const char* shape; std::function<double (int, double)> weight; } cases[] {
        { "a one-bin peak", [] (int bin, double) { return bin == 3413 ? 4.0 : 1.0; } },
        { "a one-bin notch to nothing", [] (int bin, double) { return bin == 5000 ? 0.0 : 1.0; } },
        { "a bin that is not a number", [] (int bin, double) { return bin == 4000 ? nan : 1.0; } },
        { "a wide bell", [&] (int, double hz) { return 1.0 + 3.0 * bell (hz, 3000.0, 4.0); } },
        { "a steep narrow bell", [&] (int, double hz) { return 0.01 + 20.0 * bell (hz, 8000.0, 400.0); } },
        { "bins alternating", [] (int bin, double) { return bin % 2 == 0 ? 0.5 : 2.0; } },
        { "a bell and a notch beyond 20 kHz", [&] (int bin, double hz) { return bin == 12000 ? 0.0 : 1.0 + 3.0 * bell (hz, 30000.0, 4.0); } },
    };

    auto& m = engine->weighting;
    const int n = m.getNumColumns();
    for (const auto& c : cases)
    {
        // The reference holds one point per bin without any thinning. It starts with bin 0, which
        // has its own linear formula: a weight of 1 gives H - 1 - 200.
        std::vector<juce::Point<float>> everyBin { { 0.0f, (float) ((double) (H - 1.0f) - 200.0 * c.weight (0, 0.0)) } };
        for (int bin = 0; bin < n; ++bin)
        {
            const double hz = engine->getBinFrequency (bin);
            m.setValue (c.weight (bin, hz), bin, 0);
            // Reads the weight back from the matrix, so the expected height is computed from the
            // value the curve sees.
            const float y = graph->levelToY ((float) (20.0 * std::log10 (m.getValue (bin, 0))));
            if (bin > 0)
                everyBin.push_back ({ clampCoordinate (graph->frequencyToX ((float) hz), -10.0f, W + 10.0f, -10.0f),
                                      clampCoordinate ((y - 2.0f) / H * (H + 4.0f), -10.0f, H + 10.0f, H + 10.0f) });
        }
        // From the second case on, the new weights would not be drawn without this.
        m.incrementChangeCount();
        tickAndPaint();
        const auto drawn = pathPoints (graph->getFreqCurve().getPath());

        // Right of the clamp all bins share one x: there the drawn span must be theirs.
        const auto spanAtTheClamp = [] (const std::vector<juce::Point<float>>& points)
        {
            // Starts inside out, so that the first point sets both ends and a path without points
            // at the clamp stays recognisable.
            std::pair span { inf, -inf };
            for (auto p : points)
                if (p.x == W + 10.0f)
                    span = { std::min (span.first, (double) p.y), std::max (span.second, (double) p.y) };
            return span;
        };
        // A vertical stretch cannot be checked by interpolating over x, so its lowest and highest
        // points are compared. The notch at bin 12000 can be seen only here.
        EXPECT_EQ (spanAtTheClamp (drawn), spanAtTheClamp (everyBin)) << c.shape;
        // The walk below starts at index 0 in both lists and needs them to begin at the same
        // point.
        ASSERT_EQ (drawn.front(), everyBin.front()) << c.shape;
        EXPECT_EQ (drawn.back(), everyBin.back()) << c.shape;

        // Walk both in order: each drawn point is the next bin's point or one further on, and
        // the bins passed over lie within a fiftieth of a pixel of the segment drawn for them.
        size_t bin = 0;
        float worstGap = 0.0f;
        for (size_t i = 1; i < drawn.size(); ++i)
        {
            const auto a = drawn[i - 1], b = drawn[i];
            for (++bin; bin < everyBin.size() && everyBin[bin] != b; ++bin)
            {
                const auto r = everyBin[bin];
                // Between points with the same x there is no slope, and the division would be by
                // zero. Otherwise, with a = (10, 200) and b = (12, 204), a bin at (11, 202.01) is
                // 0.01 px off the line, within the limit.
                if (b.x > a.x)
                    worstGap = std::max (worstGap, std::abs (r.y - (a.y + (b.y - a.y) * (r.x - a.x) / (b.x - a.x))));
            }
            ASSERT_LT (bin, everyBin.size()) << c.shape << ": drawn point " << i << " is no bin's point, or out of order";
        }
        EXPECT_LE (worstGap, 0.02f) << c.shape;
    }
}

TEST_F (FreqCurveTest, DrawsNothingWithoutAnEngineOrWithoutColumns)
{
    makeGraph();
    tickAndPaint();
    EXPECT_TRUE (graph->getFreqCurve().getPath().isEmpty());

    prepare();
    // An engine with an empty matrix: there is no bin 0 to start from and no last bin to end at,
    // so the path must stay empty.
    engine->weighting.setSize (0, 1);
    tickAndPaint();
    EXPECT_TRUE (graph->getFreqCurve().getPath().isEmpty());
}

} // namespace
} // namespace velvra::test
