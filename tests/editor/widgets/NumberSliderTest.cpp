// The number slider: drags, wheel and alt-click with what the host hears, the hover fade of its
// background, typing started by a digit key, gestures that end without their mouse-up, and its
// drawing.
#include "WidgetTestSupport.h"

#include "widgets/NumberSlider.h"

using namespace velvra;
using namespace velvra::test;

namespace
{

// Each test drives one slider bound to the trim parameter and checks what the host recorded.
// Taking the host's list also empties it, so an expectation covers only what happened since the
// last take.
struct Slider : WidgetFixture
{
    // The hover alpha of 0.5 is the target that the fade tests wait for and compare exactly. The
    // slider is made with new, and a test may delete it itself, as the mid-drag case does.
    NumberSlider& makeSlider()
    {
        showOnScreen();
        auto& slider = place (new NumberSlider (trim), { 161, 326, 50, 16 });
        slider.applyColours();
        slider.setHoverAlpha (0.5f);
        return slider;
    }

    void setFromOutside (float value)
    {
        // The value is normalised, from 0 to 1. The host records this set too, so its list is
        // emptied at once; otherwise event comparisons would start with a value the slider never
        // wrote.
        trim.setValueNotifyingHost (value);
        host.take();
    }

    AudioParamFloatSync& trim = floatParameter ("trim");
};

// The full range takes 200 pixels of vertical travel, so ten pixels down from 0.5 take off 10 /
// 200 = 0.05. Four drags leave three values, because the one repeated at y 18 writes nothing.
TEST_F (Slider, DragsInsideOneGestureAndStopsAtTheEnds)
{
    auto& slider = makeSlider();
    setFromOutside (0.5f);

    slider.mouseDown (mouseAt (slider, { 25, 8 }));
    slider.mouseDrag (mouseAt (slider, { 25, 18 }));
    EXPECT_NEAR (trim.getValue(), 0.45f, 1.0e-6f) << "ten pixels down";
    slider.mouseDrag (mouseAt (slider, { 25, 18 })); // no vertical movement: nothing
    slider.mouseDrag (mouseAt (slider, { 25, 1000 }));
    EXPECT_EQ (trim.getValue(), 0.0f);
    slider.mouseDrag (mouseAt (slider, { 25, -1000 }));
    EXPECT_EQ (trim.getValue(), 1.0f);
    slider.mouseUp (mouseAt (slider, { 25, -1000 }));

    EXPECT_EQ (kinds (host.take()), (std::vector { HostEvent::gestureBegin, HostEvent::value, HostEvent::value,
                                                   HostEvent::value, HostEvent::gestureEnd }));
}

// One wheel unit adds 0.1, so -20 units would take off 2 and the value stops at 0. The zero step
// must not write, hence two values for three wheel calls.
TEST_F (Slider, WheelStepsATenthPerUnitWithoutAGesture)
{
    auto& slider = makeSlider();
    setFromOutside (0.5f);

    slider.mouseWheelMove (mouseAt (slider, { 25, 8 }), wheel (1.0f));
    EXPECT_NEAR (trim.getValue(), 0.6f, 1.0e-6f);
    slider.mouseWheelMove (mouseAt (slider, { 25, 8 }), wheel (0.0f));
    slider.mouseWheelMove (mouseAt (slider, { 25, 8 }), wheel (-20.0f));
    EXPECT_EQ (trim.getValue(), 0.0f);
    EXPECT_EQ (kinds (host.take()), std::vector<HostEvent::Kind> (2, HostEvent::value));
}

// Starting at 0.9 shows that the drag counts from the default and not from the value before the
// click: four pixels up add 4 / 200 = 0.02 to the default.
TEST_F (Slider, AltClickWritesTheDefaultThenOpensTheGestureAndTheDragGoesOnFromThere)
{
    auto& slider = makeSlider();
    setFromOutside (0.9f);

    slider.mouseDown (mouseAt (slider, { 25, 8 }, altHeld));
    slider.mouseDrag (mouseAt (slider, { 25, 4 }));
    slider.mouseUp (mouseAt (slider, { 25, 4 }));

    const auto events = host.take();
    ASSERT_EQ (kinds (events), (std::vector { HostEvent::value, HostEvent::gestureBegin, HostEvent::value, HostEvent::gestureEnd }));
    EXPECT_EQ (events[0].newValue, trim.getDefaultValue());
    EXPECT_NEAR (events[2].newValue, trim.getDefaultValue() + 0.02f, 1.0e-6f);
}

TEST_F (Slider, TextFollowsTheParameterOnTheNextTick)
{
    auto& slider = makeSlider();
    EXPECT_EQ (slider.getText(), "0.0 dB");

    setFromOutside (1.0f);
    EXPECT_EQ (slider.getText(), "0.0 dB") << "no handler repaints; the timer shows the new text";
    tick (slider);
    EXPECT_EQ (slider.getText(), "12.0 dB");
}

// Each tick covers 40 % of what is left to the rest alpha of 0.3: first 0.4 * 0.3 = 0.12, then
// 0.12 + 0.4 * 0.18 = 0.192. The sixth step would reach about 0.286, closer than 0.02, so it
// becomes exactly 0.3.
TEST_F (Slider, BackgroundFadesTowardItsTargetAndSnapsWithinTwoHundredths)
{
    auto& slider = makeSlider();
    const float awayFromRest[] = { 0.12f, 0.192f, 0.2352f, 0.26112f, 0.276672f, 0.3f };

    for (auto alpha : awayFromRest)
    {
        tick (slider);
        EXPECT_NEAR (slider.getBackgroundAlpha(), alpha, 1.0e-6f);
    }

    EXPECT_EQ (slider.findColour (juce::Label::backgroundColourId), juce::Colour (0x4cffffff));

    pointAt (slider, { 25, 8 });
    tick (slider, 10);
    EXPECT_EQ (slider.getBackgroundAlpha(), 0.5f);
    EXPECT_EQ (slider.findColour (juce::Label::backgroundColourId), juce::Colour (0x7fffffff));
}

TEST_F (Slider, ADragThatLeavesTheFieldKeepsItsHoverUntilTheRelease)
{
    auto& slider = makeSlider();
    pointAt (slider, { 25, 8 });
    slider.mouseDown (mouseAt (slider, { 25, 8 }));
    tick (slider, 10);

    pointAt (slider, { 25, 200 });
    tick (slider, 10);
    EXPECT_EQ (slider.getBackgroundAlpha(), 0.5f);

    slider.mouseUp (mouseAt (slider, { 25, 200 }));
    tick (slider, 10);
    EXPECT_EQ (slider.getBackgroundAlpha(), 0.3f);
}

TEST_F (Slider, ADigitKeyOpensTheEditorWithItAndEveryKeyIsConsumed)
{
    auto& slider = makeSlider();

    EXPECT_TRUE (slider.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (slider.isBeingEdited());

    EXPECT_TRUE (slider.keyPressed (juce::KeyPress ('7')));
    ASSERT_TRUE (slider.isBeingEdited());
    EXPECT_EQ (slider.getCurrentTextEditor()->getText(), "7");

    // Once the editor is open, a key that reaches the slider goes into it: it starts nothing afresh.
    EXPECT_TRUE (slider.keyPressed (juce::KeyPress ('-', {}, '-')));
    ASSERT_TRUE (slider.isBeingEdited());
    EXPECT_EQ (slider.getCurrentTextEditor()->getText(), "7-");

    // False keeps the typed text instead of discarding it, so "7-" really goes through the number
    // check.
    slider.hideEditor (false);
    EXPECT_TRUE (host.take().empty()) << "\"7-\" is no number";
    EXPECT_EQ (slider.getText(), "0.0 dB");
}

TEST_F (Slider, HostAutomationDoesNotReplaceWhatIsBeingTyped)
{
    auto& slider = makeSlider();
    slider.keyPressed (juce::KeyPress ('3'));
    // If the tick after this set ignored the open editor, the field would hold 12.0 dB and closing
    // it would no longer give 3.
    setFromOutside (1.0f);
    tick (slider);

    ASSERT_TRUE (slider.isBeingEdited());
    slider.hideEditor (false);
    EXPECT_NEAR (trim.getRealValue(), 3.0f, 1.0e-4f);
    EXPECT_EQ (slider.getText(), "3.0 dB");
}

TEST_F (Slider, EveryGestureEndsWhenThePressIsCutShort)
{
    for (auto parentToo : { false, true })
    {
        SCOPED_TRACE (parentToo ? "hidden with its parent" : "hidden");
        panel.setVisible (true);
        auto& slider = makeSlider();
        slider.mouseDown (mouseAt (slider, { 25, 8 }));
        (parentToo ? static_cast<juce::Component&> (panel) : slider).setVisible (false);
        // A component gets no visibility call of its own when only its parent is hidden, so the
        // slider has to notice that on a tick.
        tick (slider);
        // Were the press still held, these 22 pixels down would put a value into the list.
        slider.mouseDrag (mouseAt (slider, { 25, 30 }));

        EXPECT_EQ (host.take(), (std::vector { beginEvent (trim), endEvent (trim) }));
        slider.mouseUp (mouseAt (slider, { 25, 30 }));
        EXPECT_TRUE (host.take().empty());
    }

    auto* slider = &makeSlider();
    slider->mouseDown (mouseAt (*slider, { 25, 8 }));
    delete slider;
    EXPECT_EQ (host.take(), (std::vector { beginEvent (trim), endEvent (trim) })) << "destroyed mid-drag";
}

TEST_F (Slider, DrawsItsTextOverTheFadingBackground)
{
    auto& slider = makeSlider();
    tick (slider, 10);
    const auto rest = snapshot (slider, "slider-rest");
    EXPECT_EQ (rest.getPixelAt (1, 1), juce::Colour (0x4cffffff)) << "white at the rest alpha, edge to edge";

    pointAt (slider, { 25, 8 });
    tick (slider, 10);
    const auto hovered = snapshot (slider, "slider-hovered");
    EXPECT_EQ (hovered.getPixelAt (1, 1), juce::Colour (0x7fffffff));

    bool textDrawn = false;
    // Row 8 is the middle of the 16 pixel height. One pixel that clearly differs from the
    // background is enough, so the exact letter shapes don't matter.
    for (int x = 10; x < 40; ++x)
        textDrawn = textDrawn || colourDistance (hovered.getPixelAt (x, 8), juce::Colour (0x7fffffff)) > 40;
    EXPECT_TRUE (textDrawn);

    slider.keyPressed (juce::KeyPress ('5'));
    snapshot (slider, "slider-editing");
}

} // namespace
