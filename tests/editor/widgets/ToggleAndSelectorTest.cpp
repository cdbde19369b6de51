// The toggle and the selector: each write is one host-notifying set without a gesture; the
// toggle flips only over its disc and grows under the pointer; the selector's menu is shown
// without a modal loop and writes only a picked choice.
#include "WidgetTestSupport.h"

#include "widgets/VelvraSelector.h"
#include "widgets/VelvraToggle.h"

using namespace velvra;
using namespace velvra::test;

namespace
{

// The tests move the pointer and then tick, because the toggle takes up a new pointer position on
// its tick, not at the moment of the move.
struct Toggle : WidgetFixture
{
    // A null parameter gives the unbound toggle. The default height of 20 puts the disc's centre
    // at y 10, which the pointer positions and pixel checks in these tests rely on.
    VelvraToggle& makeToggle (AudioParamChoiceSync* bound, int height = 20)
    {
        auto& toggle = place (new VelvraToggle (bound), { 154, 350, 65, height });
        toggle.setColours (juce::Colours::white, juce::Colour (0x66ffffff));
        return toggle;
    }

    AudioParamChoiceSync& delta = choiceParameter ("delta");
};

// The pointer counts as hovering while its truncated distance from (9, 9) is below 10: (16, 16) is
// sqrt (98) = 9.9 away and still counts. (9, 19) tells the two centres apart, as it is 10 from the
// circle's centre but only 9 from the disc's.
TEST_F (Toggle, HoversWithinItsCircleAroundTheDisc)
{
    auto& toggle = makeToggle (&delta);
    EXPECT_EQ (toggle.getDiscCentre(), juce::Point<int> (9, 10));

    struct Case { juce::Point<int> pointer; bool hovered; };
    const Case cases[] = {
        { { 9, 9 }, true },
        { { 18, 9 }, true },     // 9 pixels away
        { { 16, 16 }, true },    // 9.9 pixels, truncated to 9
        { { 19, 9 }, false },    // 10 pixels
        { { 9, 19 }, false },    // the circle is centred at (9, 9), not at the disc's (9, 10)
        { { 40, 10 }, false },   // over the caption
    };

    for (const auto& c : cases)
    {
        pointAt (toggle, c.pointer);
        tick (toggle);
        EXPECT_EQ (toggle.isHovered(), c.hovered) << c.pointer.toString();
    }
}

TEST_F (Toggle, FlipsOncePerPressOnTheDiscAndNeverFromTheCaption)
{
    auto& toggle = makeToggle (&delta);
    // The flips below are expected as 1 and then 0, which holds only if the parameter starts in
    // its off half.
    ASSERT_LT (delta.getValue(), 0.5f);

    pointAt (toggle, { 40, 10 });
    tick (toggle);
    toggle.mouseDown (mouseAt (toggle, { 40, 10 }));
    EXPECT_TRUE (host.take().empty());

    pointAt (toggle, { 9, 10 });
    tick (toggle);
    toggle.mouseDown (mouseAt (toggle, { 9, 10 }));
    static_cast<juce::Component&> (toggle).mouseUp (mouseAt (toggle, { 9, 10 }));
    // The list covers the press and the release together, so the release must add nothing to the
    // flip made by the press.
    EXPECT_EQ (host.take(), (std::vector { valueEvent (delta, 1.0f) })) << "a single set, no gesture";
    EXPECT_EQ (delta.getIndex(), 1);

    toggle.mouseDown (mouseAt (toggle, { 9, 10 }));
    EXPECT_EQ (host.take(), (std::vector { valueEvent (delta, 0.0f) }));
    EXPECT_EQ (delta.getIndex(), 0);
}

TEST_F (Toggle, DiscGrowsTowardItsHoverSizeAndRepaintsStopWithTheSteps)
{
    auto& toggle = makeToggle (&delta);
    toggle.enableHalo();
    pointAt (toggle, { 9, 10 });

    // Each tick halves the distance from the rest size of 8 to the hover size of 12: 10, 11, 11.5,
    // 11.75. After four ticks 1/16 of the way is left, and the halo is held to the same fraction
    // of its own path from 12 to 18.66.
    const float discSizes[] = { 10.0f, 11.0f, 11.5f, 11.75f };
    for (auto size : discSizes)
    {
        tick (toggle);
        EXPECT_FLOAT_EQ (toggle.getDiscSize(), size);
    }
    EXPECT_FLOAT_EQ (toggle.getHaloSize(), 12.0f + (18.66f - 12.0f) * (1.0f - 1.0f / 16.0f));

    pointAt (toggle, { 60, 10 });
    tick (toggle, 30);
    EXPECT_NEAR (toggle.getDiscSize(), 8.0f, 1.0e-3f);
    EXPECT_NEAR (toggle.getHaloSize(), 12.0f, 1.0e-3f);
}

TEST_F (Toggle, UnboundDrawsNothingAndIgnoresClicks)
{
    auto& toggle = makeToggle (nullptr);
    pointAt (toggle, { 9, 10 });
    tick (toggle);
    toggle.mouseDown (mouseAt (toggle, { 9, 10 }));
    EXPECT_TRUE (host.take().empty());

    const auto image = snapshot (toggle, "toggle-unbound");
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_TRUE (isTransparent (image, x, y));

    toggle.setParameter (&choiceParameter ("band1"));
    // No tick lies between binding and this press, so the hover found while the toggle was unbound
    // has to count for it.
    toggle.mouseDown (mouseAt (toggle, { 9, 10 }));
    EXPECT_EQ (host.take().size(), 1u);
}

TEST_F (Toggle, DrawsAFilledDiscWhenOnAndARingWhenOff)
{
    auto& toggle = makeToggle (&delta);
    // Both colours are opaque and far apart, so a pixel check can tell on from off and either of
    // them from the translucent halo.
    const juce::Colour on { 0xffe05050 }, off { 0xff5050e0 };
    toggle.setColours (on, off);

    const auto offImage = snapshot (toggle, "toggle-off");
    EXPECT_TRUE (isTransparent (offImage, 9, 10)) << "a ring has no middle";
    // (6, 10) is three pixels left of the disc's centre, in the middle of the ring's band.
    EXPECT_LE (colourDistance (offImage.getPixelAt (6, 10), off), 2) << "the ring, 2 to 4 pixels out";
    EXPECT_TRUE (isTransparent (offImage, 64, 0));

    delta.setValueNotifyingHost (1.0f);
    toggle.enableHalo();
    const auto onImage = snapshot (toggle, "toggle-on-halo");
    EXPECT_EQ (onImage.getPixelAt (9, 10), on);
    // (9, 5) is five pixels above the centre: outside the resting disc, whose radius is 4, and
    // inside the resting halo, whose radius is 6.
    EXPECT_LE (colourDistance (onImage.getPixelAt (9, 5), juce::Colour (0x66ffffff)), 2) << "halo beyond the disc";

    bool captionDrawn = false;
    for (int x = 24; x < 60; ++x)
        captionDrawn = captionDrawn || ! isTransparent (onImage, x, 10);
    EXPECT_TRUE (captionDrawn);

    pointAt (toggle, { 9, 10 });
    tick (toggle, 10);
    snapshot (toggle, "toggle-on-hovered");
}

// The choices are "off", "2x" and "4x", which sit at 0, 0.5 and 1 in the normalised range.
struct Selector : WidgetFixture
{
    VelvraSelector& makeSelector()
    {
        auto& selector = place (new VelvraSelector (oversample), { 82, 338, 50, 16 });
        selector.setChoices (oversample.getChoices());
        return selector;
    }

    AudioParamChoiceSync& oversample = choiceParameter ("oversample");
};

TEST_F (Selector, ShowsItsMenuWithoutAModalLoopAndADismissalWritesNothing)
{
    auto& selector = makeSelector();
    panel.addToDesktop (0);
    selector.mouseDown (mouseAt (selector, { 25, 8 }));

    EXPECT_TRUE (selector.isMenuOpen()) << "mouseDown returned with the menu still up";
    EXPECT_EQ (selector.getMenu().getNumItems(), 3);
    EXPECT_FLOAT_EQ (selector.getBackgroundAlpha(), 0.6f);

    // 0.9 is nearest to the third choice, so the text becomes "4x" once the menu has gone. The
    // host's list keeps the raw 0.9, not the 1 of that choice.
    oversample.setValueNotifyingHost (0.9f);
    tick (selector);
    EXPECT_EQ (selector.getText(), "off") << "the text waits while the menu is open";

    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // The menu reports its dismissal through the message queue, so the selector learns of it only
    // when the messages are run.
    dispatchPendingMessages();
    EXPECT_FALSE (selector.isMenuOpen());
    EXPECT_EQ (host.take(), (std::vector { valueEvent (oversample, 0.9f) })) << "only the host's own change";

    tick (selector);
    EXPECT_EQ (selector.getText(), "4x");
    panel.removeFromDesktop();
}

TEST_F (Selector, APickedChoiceIsWrittenOnceWithoutAGesture)
{
    auto& selector = makeSelector();

    // Menu results count from 1 because 0 means dismissed. Result 2 is therefore index 1, written
    // as 1 / (3 - 1) = 0.5.
    selector.menuClosed (2);
    EXPECT_EQ (host.take(), (std::vector { valueEvent (oversample, 0.5f) })) << "the second choice, \"2x\"";
    EXPECT_EQ (oversample.getIndex(), 1);

    selector.menuClosed (0);
    EXPECT_TRUE (host.take().empty());
}

TEST_F (Selector, AltClickResetsWithoutOpeningTheMenu)
{
    auto& selector = makeSelector();
    oversample.setValueNotifyingHost (0.9f);
    host.take();

    selector.mouseDown (mouseAt (selector, { 25, 8 }, altHeld));
    EXPECT_FALSE (selector.isMenuOpen());
    EXPECT_EQ (host.take(), (std::vector { valueEvent (oversample, oversample.getDefaultValue()) }));
}

TEST_F (Selector, AMenuOutlivingItsSelectorIsClosedAndWritesNothing)
{
    auto* selector = &makeSelector();
    panel.addToDesktop (0);
    selector->mouseDown (mouseAt (*selector, { 25, 8 }));
    ASSERT_TRUE (selector->isMenuOpen());

    // From here on the pointer dangles, so the checks go through the menu system and the host
    // alone. The menu's late callback must not reach the deleted selector.
    delete selector;
    dispatchPendingMessages();
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no menu is left open";
    EXPECT_TRUE (host.take().empty());
    panel.removeFromDesktop();
}

TEST_F (Selector, BackgroundBrightensUnderThePointerAndDrawsTheChoice)
{
    auto& selector = makeSelector();
    tick (selector);
    EXPECT_EQ (selector.getText(), "off");
    const auto rest = snapshot (selector, "selector-rest");
    EXPECT_EQ (rest.getPixelAt (1, 1), juce::Colour (0x4cffffff));

    pointAt (selector, { 25, 8 });
    // Twenty ticks bring the alpha to exactly 0.5, but the painted colour may lag by up to 0.01,
    // about 2.6 of 255 steps, hence the tolerance of 3 below.
    tick (selector, 20);
    EXPECT_EQ (selector.getBackgroundAlpha(), 0.5f);
    const auto hovered = snapshot (selector, "selector-hovered");
    // The last steps within 0.01 of the target leave the colour where it was.
    EXPECT_LE (colourDistance (hovered.getPixelAt (1, 1), juce::Colour (0x7fffffff)), 3);

    // A press flashes it brighter; alt keeps the menu shut, so the flash can be drawn here.
    selector.mouseDown (mouseAt (selector, { 25, 8 }, altHeld));
    // One tick takes the flash from 0.6 to 0.6 - 0.4 * 0.1 = 0.56, and 0.56 * 255 is about 143.
    tick (selector);
    const auto pressed = snapshot (selector, "selector-pressed");
    EXPECT_EQ (pressed.getPixelAt (1, 1).getAlpha(), 143) << "0.6 eased 40 % toward 0.5";
}

} // namespace
