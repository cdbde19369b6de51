// The band handles: hover from the pointer at each tick, drags and ctrl-drags through the
// host-notifying setters inside gestures, the limits of a drag, double-click switching, the
// hand-over of a band to the band editor, and gestures that end even when the drag cannot.
#include "GraphFixture.h"

#include <cmath>

namespace velvra::test
{
namespace
{

// Drives the band handles as a user would, with pointer ticks and mouse events, and checks three
// recordings: the events the host received, the selections the band editor received, and the
// handles' own state. A press acts on the hover found at the last tick, so a test hovers first and
// then presses, drags and releases. Reading the host's recording also empties it, so each check
// sees just what happened since the previous one. The enumerators double as handle indices and as
// indices into the processor's per-band parameter arrays, so their order must match both.
enum Band { lowShelf, band1, band2, band3, highShelf };

struct ControlHandlerTest : GraphFixture
{
    void SetUp() override
    {
        makeGraph();
        // Drops whatever was recorded while the graph was built, so that a test can compare the
        // complete list of events with its own actions.
        host.take();
    }

    // Goes through the graph on each call, so it must not be used after a test has reset the
    // graph.
    ControlHandler& handles() { return graph->getControlHandler(); }
    BandHandle& handle (Band b) { return handles().getHandle (b); }
    juce::Point<float> at (Band b) { return { handle (b).getX(), handle (b).getY() }; }

    // Moving the pointer is not enough: the handler looks for it during the timer callback, so
    // without the tick the old hover would remain.
    void hover (juce::Point<float> p)
    {
        pointAt (p);
        graph->timerCallback();
    }

    void press (juce::Point<float> p, int clicks = 1) { handles().mouseDown (mouseEventAt (p, false, clicks)); }
    void drag (juce::Point<float> p, bool ctrl = false) { handles().mouseDrag (mouseEventAt (p, ctrl)); }
    void release (juce::Point<float> p) { handles().mouseUp (mouseEventAt (p)); }

    // Takes a value in the parameter's own unit, such as Hz or dB, and sends it normalised through
    // the host-notifying setter. The host therefore records a value event for it. The reference
    // cast throws if the id belongs to another kind of parameter.
    void setReal (const juce::String& id, float value)
    {
        auto& p = dynamic_cast<AudioParamFloatSync&> (parameter (id));
        p.setValueNotifyingHost (p.getRange().convertTo0to1 (value));
    }

    float real (const juce::String& id) { return dynamic_cast<AudioParamFloatSync&> (parameter (id)).getRealValue(); }
    int index (const juce::String& id) { return parameter (id).getParameterIndex(); }

    // Only the gesture notifications, in order.
    std::vector<HostEvent> gestures()
    {
        // Taking the events empties the recording, so the value events skipped here are gone as
        // well. A test that needs them has to call host.take() itself.
        std::vector<HostEvent> result;
        for (auto e : host.take())
            if (e.kind != HostEvent::value)
                result.push_back (e);
        return result;
    }

    // The band editor got the band's parameters, colour and captions: a bell's frequency, width,
    // sensitivity and switch, a shelf's frequency, q, none and switch.
    void expectHandedOver (const RecordingBandEditor::Selection& s, Band b, juce::uint32 colour)
    {
        const auto& p = processor.getVelvraParameters();
        const auto i = (size_t) b;
        // Shelves sit at both ends of the enumeration. They have no sensitivity, so the third
        // parameter must be null and its caption empty.
        const bool bell = b != lowShelf && b != highShelf;
        EXPECT_EQ (s.params.frequency, p.bandFrequency[i]) << "band " << b;
        EXPECT_EQ (s.params.second, p.bandWidth[i]) << "band " << b;
        EXPECT_EQ (s.params.third, bell ? p.bandSensitivity[i] : nullptr) << "band " << b;
        EXPECT_EQ (s.params.onOff, p.bandEnabled[i]) << "band " << b;
        EXPECT_EQ (s.colour, juce::Colour (colour)) << "band " << b;
        const std::array<juce::String, 3> captions = bell ? std::array<juce::String, 3> { "frequency", "bandwidth", "sens" }
                                                          : std::array<juce::String, 3> { "frequency", "q", "" };
        EXPECT_EQ (s.captions, captions) << "band " << b;
    }

    // Builds the expected list in the order of the ids. The order counts, because the lists are
    // compared element by element, and the value field keeps its default.
    std::vector<HostEvent> gesturesOn (HostEvent::Kind kind, std::initializer_list<const char*> ids)
    {
        std::vector<HostEvent> result;
        for (auto* id : ids)
            result.push_back ({ kind, index (id) });
        return result;
    }
};

TEST_F (ControlHandlerTest, TheNearestHandleWithinTwelvePixelsIsHoveredAndTiesGoToTheEarlier)
{
    // band 2 and band 3 share a frequency; band 3 sits 8 px higher.
    setReal ("band3freq", 6000.0f);
    // The 24 dB between -12 and +12 dB cover 0.76 of the height, which is 304 px at a height of
    // 400 px. 24 * 8 / 304 is about 0.63 dB and lifts the handle by 8 px.
    setReal ("band3sens", 24.0f * 8.0f / 304.0f);
    // Whole pixels for the pointer: the handle's centre may lie up to half a pixel away, which is
    // too little to change any outcome below.
    const auto p = at (band2).roundToInt().toFloat();
    ASSERT_NEAR (at (band2).y - at (band3).y, 8.0f, 1e-4f);

    // The cases run in order on one graph, and the last one moves the low shelf for good. It wins
    // the tie at index 0 against band 2 at index 2. The 12 px case shows that the limit itself no
    // longer counts as a hit.
    const struct { const char* name; juce::Point<float> pointer; std::function<void()> setup; int hovered; } cases[] {
        { "on band 2", p, [] {}, band2 },
        { "11 px below band 2", p + juce::Point<float> (0, 11), [] {}, band2 },
        { "12 px below band 2", p + juce::Point<float> (0, 12), [] {}, -1 },
        { "3 px below band 3, 5 above band 2", p + juce::Point<float> (0, -5), [] {}, band3 },
        { "3 px above band 2, 5 below band 3", p + juce::Point<float> (0, -3), [] {}, band2 },
        { "low shelf on band 2: equal distance", p, [this] { setReal ("lowfreq", 6000.0f); }, lowShelf },
    };
    for (const auto& c : cases)
    {
        c.setup();
        hover (c.pointer);
        EXPECT_EQ (handles().getHoveredIndex(), c.hovered) << c.name;
        // Exactly the hovered handle carries the flag; with -1 no handle may carry it, so a flag
        // left over from the previous case fails here.
        for (int i = 0; i < handles().getNumHandles(); ++i)
            EXPECT_EQ (handles().getHandle (i).isHovered, i == c.hovered) << c.name << ", handle " << i;
    }
}

TEST_F (ControlHandlerTest, APressActsOnTheLastTicksHoverAndHandsTheBandToTheBandEditor)
{
    hover (at (band2));
    const auto start = at (band2);
    // No tick between the hover and this press, so the handler still holds band 2 although the
    // event lies on band 1.
    press (at (band1)); // the pointer reached band 1 less than a tick ago

    EXPECT_EQ (handles().getSelectedIndex(), band2);
    EXPECT_EQ (handles().getDraggedIndex(), band2);
    EXPECT_TRUE (handle (band2).isSelected);
    // All three gestures open at the press, whichever way the drag goes. Ctrl can then switch
    // between sensitivity and width mid-drag without writing outside a gesture.
    EXPECT_EQ (gestures(), gesturesOn (HostEvent::gestureBegin, { "band2freq", "band2sens", "band2width" }));
    EXPECT_EQ (at (band2), start) << "a press alone moves nothing";

    ASSERT_EQ (bandEditor.selections.size(), 1u);
    expectHandedOver (bandEditor.selections.back(), band2, 0xffffce61);

    release (at (band1));
    EXPECT_EQ (gestures(), gesturesOn (HostEvent::gestureEnd, { "band2freq", "band2sens", "band2width" }));
    EXPECT_EQ (handles().getSelectedIndex(), band2) << "the selection outlives the drag";
    EXPECT_EQ (handles().getDraggedIndex(), -1);
}

TEST_F (ControlHandlerTest, CtrlDragWidensABellAndSwitchingCtrlMidDragNeverJumps)
{
    const auto p = at (band2).roundToInt().toFloat();
    hover (p);
    press (p);
    // The pointer may sit beside the handle's exact centre after rounding. Comparing with this
    // value shows that the drag keeps that offset and does not snap the handle to the pointer.
    const float frequency = real ("band2freq");

    // Negative because y grows downwards: 10 px down is 24 * 10 / 304, about 0.79 dB less.
    const float tenPixels = -24.0f * 10.0f / 304.0f;
    // Each dy is measured from the press, not from the previous step. A change of ctrl makes the
    // current position the new origin, so step 4 at 20 px counts just the 10 px since step 3, and
    // the last step, going from 20 back to 10, takes the width from 1.2 to 1.0.
    const struct { const char* step; float dy; bool ctrl; float width, sensitivity; } steps[] {
        { "ctrl pressed: re-based, no movement", 0, true, 1.0f, 0.0f },
        { "10 px down with ctrl: 0.2 octave wider", 10, true, 1.2f, 0.0f },
        { "ctrl released: re-based, no movement", 10, false, 1.2f, 0.0f },
        { "10 px further down: sensitivity from the current height", 20, false, 1.2f, tenPixels },
        { "ctrl pressed again: no movement", 20, true, 1.2f, tenPixels },
        { "10 px up with ctrl: 0.2 octave narrower", 10, true, 1.0f, tenPixels },
    };
    for (const auto& s : steps)
    {
        drag (p + juce::Point<float> (0, s.dy), s.ctrl);
        EXPECT_NEAR (real ("band2width"), s.width, 1e-4f) << s.step;
        EXPECT_NEAR (real ("band2sens"), s.sensitivity, 1e-3f) << s.step;
        EXPECT_NEAR (real ("band2freq"), frequency, 0.05f) << s.step << ": x did not move";
    }
    release (p);
}

TEST_F (ControlHandlerTest, DragsBeyondTheEdgesStopAtTheParameterLimits)
{
    // Expected values are normalised, from 0 to 1. Since 0 is a real limit, a negative x means
    // that the horizontal parameter is not checked, and a negative y that the vertical one must
    // keep its value.
    const struct { const char* name; Band band; juce::Point<float> to; bool ctrl; const char* horizontal; float x; const char* vertical; float y; } cases[] {
        { "shelf to the top left", lowShelf, { -300, -300 }, false, "lowfreq", 0.0f, "lowq", 1.0f },
        { "shelf to the bottom right", lowShelf, { 2000, 2000 }, false, "lowfreq", 1.0f, "lowq", 0.0f },
        { "shelf ctrl-dragged: q kept", highShelf, { 100, 2000 }, true, "highfreq", -1.0f, "highq", -1.0f },
        { "bell above 0.12 H", band1, { 200, 10 }, false, "band1freq", -1.0f, "band1sens", 1.0f },
        { "bell below 0.88 H", band1, { 200, 390 }, false, "band1freq", -1.0f, "band1sens", 0.0f },
        { "bell ctrl-dragged far down", band3, { 300, 2000 }, true, "band3freq", -1.0f, "band3width", 1.0f },
        { "bell ctrl-dragged far up", band3, { 300, -2000 }, true, "band3freq", -1.0f, "band3width", 0.0f },
    };
    for (const auto& c : cases)
    {
        const float qBefore = parameter (c.vertical).getValue();
        // Read anew for each case, because an earlier case on the same band has left its handle at
        // a limit.
        const auto p = at (c.band).roundToInt().toFloat();
        hover (p);
        press (p);
        // The first drag event with ctrl only re-bases. Sending it at the press point makes the
        // next event count its full distance; without it the ctrl cases would not move at all.
        drag (p, c.ctrl);
        drag (c.to, c.ctrl);
        release (c.to);
        if (c.x >= 0.0f)
            EXPECT_FLOAT_EQ (parameter (c.horizontal).getValue(), c.x) << c.name;
        EXPECT_FLOAT_EQ (parameter (c.vertical).getValue(), c.y >= 0.0f ? c.y : qBefore) << c.name;
        // Wherever the pointer went, the handle stays between the heights of +12 and -12 dB, 48
        // and 352 px at a height of 400 px.
        EXPECT_GE (handle (c.band).getY(), 0.12f * height) << c.name;
        EXPECT_LE (handle (c.band).getY(), 0.88f * height) << c.name;
    }
}

TEST_F (ControlHandlerTest, ADoubleClickSwitchesTheBandOnceOutsideAnyGesture)
{
    const auto p = at (band2).roundToInt().toFloat();
    hover (p);
    // The band starts enabled, so the first double-click turns it off and the second turns it on
    // again.
    for (const float expected : { 0.0f, 1.0f })
    {
        press (p);
        release (p);
        press (p, 2);
        handles().mouseDoubleClick (mouseEventAt (p, false, 2));
        release (p);

        std::vector<HostEvent> onOff;
        for (auto e : host.take())
            if (e.parameterIndex == index ("band2"))
                onOff.push_back (e);
        // Comparing the whole list proves three things at once: one write per double-click, the
        // right value, and no gesture begin or end on the switch. The gestures that the presses
        // open on other parameters are filtered out above.
        EXPECT_EQ (onOff, (std::vector<HostEvent> { { HostEvent::value, index ("band2"), expected } }));
        EXPECT_EQ (handle (band2).isEnabled(), expected == 1.0f);
    }
}

TEST_F (ControlHandlerTest, AClickOnEmptySpaceOnlyClearsTheSelection)
{
    hover (at (band2));
    press (at (band2));
    release (at (band2));
    // Discards the gestures of the first click, so the final check covers the click on empty space
    // alone.
    host.take();

    hover ({ 5, 5 });
    press ({ 5, 5 });
    drag ({ 50, 50 });
    release ({ 50, 50 });
    EXPECT_EQ (handles().getSelectedIndex(), -1);
    EXPECT_FALSE (handle (band2).isSelected);
    EXPECT_TRUE (host.take().empty()) << "no gesture, no write";
    EXPECT_EQ (bandEditor.selections.size(), 1u) << "the band editor keeps showing band 2";
}

TEST_F (ControlHandlerTest, EveryGestureBegunEndsEvenWhenTheDragCannotFinish)
{
    // openAfter is the number of gestures still open after the interruption. In the last case the
    // old three must end before the new three begin, so the count runs 3, 0, 3.
    const struct { const char* name; std::function<void()> interrupt; int openAfter; } cases[] {
        { "the graph destroyed mid-drag", [this] { graph.reset(); }, 0 },
        { "the graph hidden mid-drag", [this] { graph->setVisible (false); graph->timerCallback(); }, 0 },
        // Hover stays on the dragged handle, so the next press starts a new drag on it.
        { "the mouse-up lost, then the next press", [this] { hover ({ 5, 5 }); press ({ 5, 5 }); }, 3 },
    };
    for (const auto& c : cases)
    {
        // A new graph per case, since the earlier cases leave it destroyed or hidden.
        makeGraph();
        hover (at (band3));
        press (at (band3));
        drag (at (band3) + juce::Point<float> (3, 3));
        c.interrupt();

        // Never more than the three gestures of one drag open at once, and no end without a begin.
        int open = 0;
        for (auto e : gestures())
        {
            open += e.kind == HostEvent::gestureBegin ? 1 : -1;
            ASSERT_GE (open, 0) << c.name;
            ASSERT_LE (open, 3) << c.name << ": a gesture begun while open";
        }
        EXPECT_EQ (open, c.openAfter) << c.name;

        // The first case has destroyed the graph, and there is no handler left to receive the
        // mouse-up.
        if (graph != nullptr)
            release (at (band3));
        // Counts the events of the release itself: three ends for the restarted drag, and none
        // where the interruption had already ended them, so no gesture ends twice.
        EXPECT_EQ (gestures().size(), (size_t) c.openAfter) << c.name << ": the new drag ends normally";
    }
}

TEST_F (ControlHandlerTest, HostAutomationMovesTheHandleAtTheNextTick)
{
    setReal ("band2freq", 1000.0f);
    setReal ("band2sens", -6.0f);
    const auto image = tickAndPaint();
    const auto centre = at (band2);
    EXPECT_NEAR (centre.x, graph->frequencyToX (1000.0f), 1e-3f);
    // -6 dB lies halfway between the 0 dB line at 0.5 H and -12 dB at 0.88 H, so at 0.69 H.
    EXPECT_FLOAT_EQ (centre.y, graph->levelToY (-6.0f));
    EXPECT_EQ (image.getPixelAt ((int) centre.x, (int) centre.y), juce::Colour (0xffffce61));
}

TEST_F (ControlHandlerTest, TheInitialBandIsBandOneWithoutASelectionRing)
{
    graph->selectInitialBand();
    ASSERT_EQ (bandEditor.selections.size(), 1u);
    expectHandedOver (bandEditor.selections[0], band1, 0xffd76263);
    // Handing a band to the editor and selecting its handle are separate: the editor shows band 1
    // while no handle counts as selected.
    EXPECT_EQ (handles().getSelectedIndex(), -1);
    for (int i = 0; i < handles().getNumHandles(); ++i)
        EXPECT_FALSE (handles().getHandle (i).isSelected);

    graph->selectBand (&handle (highShelf));
    expectHandedOver (bandEditor.selections.back(), highShelf, 0xffd1e6f4);
    // A null handle is accepted, and the editor keeps the high shelf it was given last.
    graph->selectBand (nullptr);
    EXPECT_EQ (bandEditor.selections.size(), 2u) << "no handle, nothing handed over";
    EXPECT_TRUE (host.take().empty()) << "selecting writes nothing";
}

} // namespace
} // namespace velvra::test
