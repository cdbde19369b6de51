// The parameter knob: its layout, every way it edits its parameter and what the host hears of
// it, the easing of the drawn arc and ring, the unbound state, and its drawing.
#include "WidgetTestSupport.h"

#include "widgets/VelvraKnob.h"

#include <cmath>

using namespace velvra;
using namespace velvra::test;

namespace
{

// The tests share the depth parameter but build their own knobs, since several need another size,
// another parameter or none at all.
struct Knob : WidgetFixture
{
    // A depth knob placed as the panel places its main knobs.
    VelvraKnob& makeKnob (AudioParamFloatSync* bound, float diameter = 95.0f, float ring = 9.0f, juce::Point<float> at = { 75, 150 })
    {
        auto& knob = place (new VelvraKnob (bound));
        knob.setCentre (at.x, at.y);
        knob.setDiameter (diameter);
        knob.setRingWidth (ring);
        knob.setArcColour (juce::Colours::white);
        // The bounds are worked out from the centre, diameter and ring width, so this comes after
        // the setters. Without it the knob would not have the place and size that the mouse
        // positions in the tests assume.
        knob.updateLayout();
        return knob;
    }

    void setFromOutside (juce::AudioProcessorParameter& p, float value)
    {
        // The set stands for host automation. Its own event is dropped, so that later comparisons
        // hold only what the knob wrote.
        p.setValueNotifyingHost (value);
        host.take();
    }

    AudioParamFloatSync& depth = floatParameter ("depth");
};

// One row of the layout table. The bounds are in the parent's coordinates, as is the centre that
// goes in; the disc's centre and the value label are in the knob's own.
struct LayoutCase
{
    float diameter, ring;
    juce::Point<float> centre;
    juce::Rectangle<int> bounds;
    juce::Point<float> discCentre;
    juce::Rectangle<int> valueLabel;
};

TEST_F (Knob, LaysItselfOutAroundTheCentreItIsGiven)
{
    // The first width is 95 + 2 * 9 + 4 = 117. By the same sum the small knob would be 24 + 2 * 6
    // + 4 = 40 wide, but it gets 60, which leaves five pixels on each side of its 50 pixel label.
    // In both rows the label ends two pixels above the knob's lower edge.
    const LayoutCase cases[] = {
        { 95, 9, { 75, 150 }, { 16, 74, 117, 147 }, { 58.5f, 74.5f }, { 33, 129, 50, 16 } },
        // Small knobs keep a width that leaves their value text room.
        { 24, 6, { 186, 72 }, { 156, 35, 60, 70 }, { 30.0f, 36.0f }, { 5, 52, 50, 16 } },
    };

    for (const auto& c : cases)
    {
        auto& knob = makeKnob (&depth, c.diameter, c.ring, c.centre);
        EXPECT_EQ (knob.getBounds(), c.bounds);
        EXPECT_EQ (knob.getDiscCentre(), c.discCentre);
        EXPECT_EQ (knob.getValueLabel().getBounds(), c.valueLabel);
    }
}

// One pixel is 1 / 200 = 0.005 of the range. The long drags overshoot both ends and must give
// exactly 1 and 0. The sideways drag writes nothing, so four drags leave three values inside the
// gesture.
TEST_F (Knob, DragsInsideOneGestureAtTwoHundredPixelsPerRange)
{
    auto& knob = makeKnob (&depth);
    setFromOutside (depth, 0.5f);

    knob.mouseDown (mouseAt (knob, { 50, 100 }));
    knob.mouseDrag (mouseAt (knob, { 50, 99 }));
    EXPECT_NEAR (depth.getValue(), 0.505f, 1.0e-6f) << "one pixel up";
    knob.mouseDrag (mouseAt (knob, { 52, 99 })) ; // sideways: nothing
    knob.mouseDrag (mouseAt (knob, { 50, -201 }));
    EXPECT_EQ (depth.getValue(), 1.0f) << "300 pixels up from 0.5 end at the top";
    knob.mouseDrag (mouseAt (knob, { 50, 600 }));
    EXPECT_EQ (depth.getValue(), 0.0f);
    EXPECT_EQ (knob.getShownValue(), 0.0f) << "a drag moves the arc at once";
    knob.mouseUp (mouseAt (knob, { 50, 600 }));

    const auto events = host.take();
    EXPECT_EQ (kinds (events), (std::vector { HostEvent::gestureBegin, HostEvent::value, HostEvent::value,
                                              HostEvent::value, HostEvent::gestureEnd }));
    for (const auto& e : events)
        EXPECT_EQ (e.parameterIndex, depth.getParameterIndex());
}

// One unit is 0.25 of the range, so a half unit takes 0.5 to 0.625.
TEST_F (Knob, WheelStepsAQuarterPerUnitAndStopsAtTheEnd)
{
    auto& knob = makeKnob (&depth);
    setFromOutside (depth, 0.5f);

    knob.mouseWheelMove (mouseAt (knob, { 50, 50 }), wheel (0.5f));
    EXPECT_FLOAT_EQ (depth.getValue(), 0.625f);
    knob.mouseWheelMove (mouseAt (knob, { 50, 50 }), wheel (0.0f));
    for (int i = 0; i < 4; ++i)
        knob.mouseWheelMove (mouseAt (knob, { 50, 50 }), wheel (0.5f));

    EXPECT_EQ (depth.getValue(), 1.0f);
    const auto events = host.take();
    // The zero step writes nothing. The four steps after it go to 0.75, 0.875 and 1, and the last
    // is written again as 1 although the value is already at the end, which makes five values.
    EXPECT_EQ (kinds (events), std::vector<HostEvent::Kind> (5, HostEvent::value)) << "no gesture around wheel steps";
    EXPECT_EQ (events.back().newValue, 1.0f);
}

// The start at 0.9 keeps the old value well apart from the default. Ten pixels up add 10 / 200 =
// 0.05, and the result must build on the default, which the host hears as a set of its own before
// the gesture opens.
TEST_F (Knob, AltClickWritesTheDefaultBeforeItsGestureAndTheDragGoesOnFromThere)
{
    auto& knob = makeKnob (&depth);
    setFromOutside (depth, 0.9f);

    knob.mouseDown (mouseAt (knob, { 50, 100 }, altHeld));
    knob.mouseDrag (mouseAt (knob, { 50, 90 }));
    knob.mouseUp (mouseAt (knob, { 50, 90 }));

    const auto events = host.take();
    ASSERT_EQ (kinds (events), (std::vector { HostEvent::value, HostEvent::gestureBegin, HostEvent::value, HostEvent::gestureEnd }));
    EXPECT_EQ (events[0].newValue, depth.getDefaultValue());
    EXPECT_NEAR (events[2].newValue, depth.getDefaultValue() + 0.05f, 1.0e-6f);
}

TEST_F (Knob, DoubleClickResetsWithoutAGestureAndTheArcGlidesThere)
{
    auto& knob = makeKnob (&depth);
    setFromOutside (depth, 1.0f);
    // The arc must have settled at 1 first; otherwise the check that it stays put until the next
    // tick would meet an arc still on its way.
    tick (knob, 20);

    knob.mouseDoubleClick (mouseAt (knob, { 50, 50 }));
    EXPECT_EQ (host.take(), (std::vector { valueEvent (depth, depth.getDefaultValue()) }));
    EXPECT_EQ (knob.getShownValue(), 1.0f);
    tick (knob);
    EXPECT_LT (knob.getShownValue(), 1.0f);
}

TEST_F (Knob, ShownValueEasesHalfwayEachTickAndSnapsWithinOnePercent)
{
    auto& knob = makeKnob (&depth);
    setFromOutside (depth, 0.0f);
    tick (knob, 20);
    ASSERT_EQ (knob.getShownValue(), 0.0f);

    setFromOutside (depth, 1.0f);
    // After six ticks 0.015625 is left, still more than 0.01. The seventh would leave about
    // 0.0078, so it lands on exactly 1 and the easing comes to an end.
    const float expected[] = { 0.5f, 0.75f, 0.875f, 0.9375f, 0.96875f, 0.984375f, 1.0f };

    for (auto value : expected)
    {
        tick (knob);
        EXPECT_FLOAT_EQ (knob.getShownValue(), value);
    }

    EXPECT_TRUE (host.take().empty()) << "easing only draws; it writes nothing";
}

TEST_F (Knob, RingGrowsUnderThePointerAndWhileDraggingAndShrinksBack)
{
    auto& knob = makeKnob (&depth);
    const auto centre = knob.getDiscCentre().roundToInt();
    // Integer division makes this 47 + 10 = 57. The pointer is tried at 56 and 58, to either side
    // of that edge, and never on it, because the centre is itself rounded from half pixels.
    const auto reach = 95 / 2 + 10; // half the diameter plus the hover ring width

    pointAt (knob, centre + juce::Point<int> (reach - 1, 0));
    tick (knob);
    // The first tick goes half of the way from 9 to 10.
    EXPECT_FLOAT_EQ (knob.getDrawnRingWidth(), 9.5f);
    tick (knob, 10);
    EXPECT_EQ (knob.getDrawnRingWidth(), 10.0f) << "snapped to the hover width";

    pointAt (knob, centre + juce::Point<int> (reach + 1, 0));
    tick (knob, 10);
    EXPECT_EQ (knob.getDrawnRingWidth(), 9.0f) << "one pixel outside, the ring shrinks back";

    // The event carries its own position and leaves the pointer outside the ring, where it was put
    // before, so only the held press can widen the ring here.
    knob.mouseDown (mouseAt (knob, { 50, 100 }));
    tick (knob, 10);
    EXPECT_EQ (knob.getDrawnRingWidth(), 10.0f) << "a drag keeps it wide wherever the pointer is";
    knob.mouseUp (mouseAt (knob, { 50, 100 }));
}

TEST_F (Knob, UnboundIsHiddenAndInertUntilBound)
{
    auto& knob = makeKnob (nullptr);
    EXPECT_FALSE (knob.getValueLabel().isVisible());

    // Each way of editing is tried in turn, since each has to cope with a null parameter by
    // itself.
    knob.mouseDown (mouseAt (knob, { 50, 100 }, altHeld));
    knob.mouseDrag (mouseAt (knob, { 50, 0 }));
    knob.mouseUp (mouseAt (knob, { 50, 0 }));
    knob.mouseDoubleClick (mouseAt (knob, { 50, 0 }));
    knob.mouseWheelMove (mouseAt (knob, { 50, 0 }), wheel (1.0f));
    tick (knob, 3);
    EXPECT_TRUE (host.take().empty());

    auto& width = floatParameter ("band1width");
    knob.bindParameter (&width);
    EXPECT_TRUE (knob.isVisible());
    // The label keeps the blank that follows the number even where no unit comes after it.
    EXPECT_EQ (knob.getValueLabel().getText(), width.getText (width.getValue(), 5) + " ");

    knob.setCaption ("bandwidth");
    knob.bindParameter (nullptr);
    EXPECT_FALSE (knob.isVisible());
}

// However a drag ends without its mouse-up, the host hears the gesture end, and stray drag
// events after it write nothing.
TEST_F (Knob, EveryGestureEndsWhenTheDragIsCutShort)
{
    // Each entry names one way to cut a drag short and does it. The second argument is a parameter
    // other than the knob's own, used by the entry that rebinds.
    struct Interruption
    {
        const char* what;
        std::function<void (VelvraKnob&, AudioParamFloatSync&)> cut;
    };

    const Interruption interruptions[] = {
        { "unbound", [] (VelvraKnob& k, AudioParamFloatSync&) { k.bindParameter (nullptr); } },
        { "bound to another band's parameter", [] (VelvraKnob& k, AudioParamFloatSync& other) { k.bindParameter (&other); } },
        { "hidden", [] (VelvraKnob& k, AudioParamFloatSync&) { k.setVisible (false); } },
        // The knob hears nothing of that; its next timer step sees it.
        { "hidden with its parent", [] (VelvraKnob& k, AudioParamFloatSync&) { k.getParentComponent()->setVisible (false); k.timerCallback(); } },
    };

    auto& other = floatParameter ("band2width");

    for (const auto& interruption : interruptions)
    {
        SCOPED_TRACE (interruption.what);
        // One of the entries hides the panel, so it is shown again for each pass and the order of
        // the table doesn't matter.
        panel.setVisible (true);
        auto& knob = makeKnob (&depth);
        setFromOutside (depth, 0.5f);

        knob.mouseDown (mouseAt (knob, { 50, 100 }));
        knob.mouseDrag (mouseAt (knob, { 50, 90 }));
        interruption.cut (knob, other);
        // This drag goes 40 pixels further up and would write a second value if the cut had left
        // the press alive.
        knob.mouseDrag (mouseAt (knob, { 50, 50 }));

        // Taking the list here also empties it, so the check after the mouse-up sees only what the
        // mouse-up adds.
        EXPECT_EQ (kinds (host.take()), (std::vector { HostEvent::gestureBegin, HostEvent::value, HostEvent::gestureEnd }));
        knob.mouseUp (mouseAt (knob, { 50, 50 }));
        EXPECT_TRUE (host.take().empty()) << "the late mouse-up ends nothing twice";
    }
}

TEST_F (Knob, DestroyedMidDragEndsItsGesture)
{
    auto* knob = &makeKnob (&depth);
    knob->mouseDown (mouseAt (*knob, { 50, 100 }));
    // No value was written, so the destructor has just the open gesture to close. A begin without
    // its end would leave the host believing that the control is still held.
    delete knob;

    EXPECT_EQ (host.take(), (std::vector { beginEvent (depth), endEvent (depth) }));
}

// The pixel of the ring band at an angle (clockwise from 12 o'clock) in a snapshot.
juce::Colour ringPixel (const juce::Image& image, const VelvraKnob& knob, float angle)
{
    // This is the middle of the band: the disc's radius of 47.5 plus half the ring, 52 for a ring
    // of 9. It uses the width drawn at the moment, so it also fits a hovered knob, but the 95 ties
    // it to knobs of the default diameter.
    const auto radius = (knob.getDrawnRingWidth() + 95.0f) / 2.0f;
    const auto centre = knob.getDiscCentre();
    // Angle 0 is straight up, so x takes the sine and y the cosine, which is subtracted because y
    // grows downwards.
    return image.getPixelAt (juce::roundToInt (centre.x + radius * std::sin (angle)),
                             juce::roundToInt (centre.y - radius * std::cos (angle)));
}

TEST_F (Knob, DrawsTheArcUpToTheShownValueOverTheTrackAndTheShadedDisc)
{
    auto& knob = makeKnob (&depth);
    knob.setArcColour (juce::Colour (0xffe05050));
    setFromOutside (depth, 0.5f);
    // The arc follows the shown value, so it needs the ticks to arrive before the picture is
    // taken. The same holds for each later change of value in this test.
    tick (knob, 20);

    const auto idle = snapshot (knob, "knob-idle");
    // Value 0.5 ends the arc at 12 o'clock: arc colour just before it, the faint track after it.
    EXPECT_LE (colourDistance (ringPixel (idle, knob, -0.15f), juce::Colour (0xffe05050)), 2);
    EXPECT_LE (colourDistance (ringPixel (idle, knob, 0.15f), juce::Colour (0x33ffffff)), 2);
    EXPECT_TRUE (ringPixel (idle, knob, juce::MathConstants<float>::pi).isTransparent()) << "the ring's gap at 6 o'clock";
    const auto centre = knob.getDiscCentre().roundToInt();
    EXPECT_LE (colourDistance (idle.getPixelAt (centre.x, centre.y), juce::Colour (0xff3f3f3f)), 4) << "the disc's middle";
    EXPECT_TRUE (isTransparent (idle, 0, idle.getHeight() - 1));

    setFromOutside (depth, 1.0f);
    pointAt (knob, centre);
    tick (knob, 20);
    const auto full = snapshot (knob, "knob-hovered-full");
    // 4:30 is 135 degrees, about 2.36 radians, so 2.2 lies just inside the end of the arc. Its
    // mirror image -2.2 lies just past the start and is the first place where a leftover arc would
    // show at 0.
    EXPECT_LE (colourDistance (ringPixel (full, knob, 2.2f), juce::Colour (0xffe05050)), 2) << "value 1 reaches 4:30";

    setFromOutside (depth, 0.0f);
    tick (knob, 20);
    const auto empty = snapshot (knob, "knob-zero");
    EXPECT_LE (colourDistance (ringPixel (empty, knob, -2.2f), juce::Colour (0x33ffffff)), 2) << "value 0 shows no arc";

    knob.bindParameter (nullptr);
    // Unbinding has just hidden the knob, so it must be shown again for the picture.
    knob.setVisible (true); // drawn as it would be if ever painted while unbound
    const auto unbound = snapshot (knob, "knob-unbound");
    // The order counts when translucent colours are mixed: the track is underneath and the grey
    // sweep goes over it.
    const auto greyOverTrack = juce::Colour (0x33ffffff).overlaidWith (juce::Colour (0x7fc8c8c8));
    EXPECT_LE (colourDistance (ringPixel (unbound, knob, 0.0f), greyOverTrack), 2) << "a full grey sweep";
    EXPECT_LE (colourDistance (ringPixel (unbound, knob, 2.2f), greyOverTrack), 2);
}

} // namespace
