// The panel's look: font sizes, the embedded typeface whatever is asked for, text-button text
// and background, and where tooltips go and how their text wraps.
#include "WidgetTestSupport.h"

using namespace velvra;
using namespace velvra::test;

namespace
{

struct Look : ::testing::Test
{
    // Built afresh for each test and destroyed after the test body's local components, so it
    // outlives the buttons that borrow it.
    VelvraLookAndFeel look;
};

TEST_F (Look, FontsAreFourFifthsOfTheHeightUpToTheirLimit)
{
    struct Case { bool button; int height; float fontHeight; };
    // Four fifths of the height, limited to 15 for labels and 32 for buttons: a label of 19 would
    // get 15.2 and is held at 15, a button of 50 would get 40 and is held at 32.
    const Case cases[] = {
        { false, 10, 8.0f }, { false, 19, 15.0f }, { false, 40, 15.0f },
        { true, 20, 16.0f }, { true, 50, 32.0f },
    };

    for (const auto& c : cases)
    {
        juce::Label label;
        juce::TextButton button;
        // The size has to be set first, because getLabelFont receives no height and works from the
        // label itself, while the button's height is passed in.
        label.setSize (50, c.height);
        button.setSize (50, c.height);
        const auto font = c.button ? look.getTextButtonFont (button, c.height) : look.getLabelFont (label);
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight) << (c.button ? "button " : "label ") << c.height;
        // Compares the typeface objects themselves, not their names, so both fonts must share the
        // one that the panel font uses.
        EXPECT_EQ (font.getTypefacePtr(), look.getPanelFont (10.0f).getTypefacePtr());
    }
}

TEST_F (Look, AnyFamilyAskedForGivesTheEmbeddedTypeface)
{
    const auto embedded = look.getPanelFont (10.0f).getTypefacePtr();
    // Stops the test here if there is no typeface; otherwise the comparisons below could succeed
    // with null on both sides.
    ASSERT_NE (embedded, nullptr);

    for (const auto& font : { juce::Font (12.0f), juce::Font ("DejaVu Serif", 20.0f, juce::Font::bold),
                              juce::Font ("No Such Family", 9.0f, juce::Font::italic),
                              juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain) })
        EXPECT_EQ (look.getTypefaceForFont (font), embedded) << font.getTypefaceName();
}

// Where the drawn pixels of an image lie.
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    // Stays empty when nothing was drawn. Right and bottom are exclusive: a last drawn column of
    // 30 gives getRight() == 31.
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! isTransparent (image, x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

TEST_F (Look, TextButtonTextStartsAtTheTopLeftAfterItsIndent)
{
    juce::TextButton button ("go");
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 200, 40);

    // The area covers everything drawn, background included, so the bounds below hold only while
    // the look's default button background leaves no visible pixels.
    const auto text = drawnArea (snapshot (button, "text-button"));
    // yIndent 4; the font is 32 high, so the indent is min (19, 2 + 20 / 2) = 12.
    EXPECT_GE (text.getX(), 12);
    // Together with the line above this pins the start to 12 to 17; two letters centred in 200
    // pixels would begin far to the right of that.
    EXPECT_LT (text.getX(), 18) << "left, not centred";
    EXPECT_GE (text.getY(), 4);
    // The indent of 4 applies at the bottom too: 40 - 4 = 36.
    EXPECT_LT (text.getBottom(), 36);
    EXPECT_LT (text.getRight(), 100);
    button.setLookAndFeel (nullptr);
}

TEST_F (Look, ButtonsTooSmallDrawNoTextOrNoBackground)
{
    struct Case { int width, height; bool background, text; };
    // A button one pixel high still draws its (tiny) text; only its background is left out.
    const Case cases[] = { { 6, 30, true, false }, { 1, 30, false, false }, { 30, 1, false, true } };

    for (const auto& c : cases)
    {
        juce::TextButton button ("go");
        button.setLookAndFeel (&look);
        // Pure red has no green, which lets the loop below tell background from white text by the
        // green channel alone.
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        button.setBounds (0, 0, c.width, c.height);
        const auto image = button.createComponentSnapshot (button.getLocalBounds());

        // The background is red; the text is white over it.
        bool anyBackground = false, anyText = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Red at more than twice the green means background; white text has equal channels
                // and never meets this.
                anyBackground = anyBackground || (p.getAlpha() > 0 && p.getRed() > 2 * p.getGreen());
                // Green can only come from the text, and the threshold of 40 lets partly covered
                // pixels of small letters count as well.
                anyText = anyText || (p.getAlpha() > 0 && p.getGreen() > 40);
            }

        EXPECT_EQ (anyBackground, c.background) << c.width << " x " << c.height;
        if (! c.text)
            EXPECT_FALSE (anyText) << "the indents leave no room for text";
        button.setLookAndFeel (nullptr);
    }
}

TEST_F (Look, ButtonBackgroundIsFlatAndSlightlyRounded)
{
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff4080c0));
    button.setBounds (0, 0, 60, 30);
    const auto image = snapshot (button, "text-button-background");

    // Rows 3 and 26 mirror each other in a height of 30 (29 - 3 = 26), so a vertical gradient
    // would make them differ.
    EXPECT_EQ (image.getPixelAt (30, 3), image.getPixelAt (30, 26)) << "no gradient";
    EXPECT_GT (image.getPixelAt (30, 15).getAlpha(), 200);
    // Compares two pixels of the same top row, so a soft top edge affects both and only the
    // rounding can make the corner fainter.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), image.getPixelAt (30, 0).getAlpha()) << "a rounded corner";
    button.setLookAndFeel (nullptr);
}

TEST_F (Look, TooltipsLieTowardTheMiddleOfTheParentAndInsideIt)
{
    const juce::Rectangle<int> parent (0, 0, 800, 600);
    // Measured once for its size, which the expected positions below are built from; the parent is
    // large enough not to shrink it.
    const auto tip = look.getTooltipBounds ("tip", { 400, 300 }, parent);
    const int w = tip.getWidth(), h = tip.getHeight();

    struct Case { juce::Point<int> pointer; juce::Point<int> topLeft; };
    // Each axis is decided on its own. Past the centre the tip ends 12 left of or 6 above the
    // pointer; otherwise it starts 24 right of or 6 below it. The pointer (600, 100) is right of
    // 400 but above 300, so x is 600 - w - 12 and y is 106.
    const Case cases[] = {
        { { 600, 500 }, { 600 - w - 12, 500 - h - 6 } }, // right of and below the centre
        { { 100, 100 }, { 124, 106 } },                            // left of and above it
        { { 600, 100 }, { 600 - w - 12, 106 } },
        { { 100, 500 }, { 124, 500 - h - 6 } },
        { { 400, 300 }, { 424, 306 } },                            // the centre itself counts as left and above
        { { 790, 2 }, { 790 - w - 12, 8 } },
        { { 2, 598 }, { 26, 598 - h - 6 } },
    };

    for (const auto& c : cases)
    {
        const auto bounds = look.getTooltipBounds ("tip", c.pointer, parent);
        EXPECT_EQ (bounds.getPosition(), c.topLeft) << c.pointer.toString();
        EXPECT_TRUE (parent.contains (bounds));
    }

    // An origin away from (0, 0) shows that the result is in the parent's coordinates and not
    // merely cut to its size.
    const juce::Rectangle<int> small (100, 100, 40, 20);
    EXPECT_EQ (look.getTooltipBounds ("a tip wider than its parent", { 130, 115 }, small), small) << "moved in and shrunk to fit";
}

TEST_F (Look, LongTooltipsWrapIntoBalancedLines)
{
    // Gives the height of a single line; the parent of 2000 by 2000 keeps both tips clear of any
    // clamping.
    const auto shortTip = look.getTooltipBounds ("trim the level of the output", {}, { 0, 0, 2000, 2000 });
    // About 310 pixels on one line: a wrap at 300 would leave one word on the second line, while
    // lines of balanced length hold one half each.
    const juce::String longText = "trim the level of the output trim the level of the output";
    const auto longTip = look.getTooltipBounds (longText, {}, { 0, 0, 2000, 2000 });

    // A tip is 12 higher than its text, so this leaves the text alone and the two heights can be
    // compared as line counts.
    const auto lineHeight = shortTip.getHeight() - 12;
    EXPECT_EQ (longTip.getHeight() - 12, 2 * lineHeight) << "two lines";
    // Without the 14 of horizontal padding, balanced lines are about 310 / 2 = 155 wide, while a
    // line filled up to the limit would come close to 300.
    EXPECT_LT (longTip.getWidth() - 14, 200) << "lines of balanced length, about half the text each";

    juce::Image image (juce::Image::ARGB, longTip.getWidth(), longTip.getHeight(), true);
    juce::Graphics g (image);
    // Set after measuring, since only the drawing needs it; an opaque colour gives the pixel
    // checks an exact value to expect.
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xffeeeeee));
    look.drawTooltip (g, longText, image.getWidth(), image.getHeight());
    // Two pixels down lies inside the outline and above the first line of text, so plain
    // background shows there.
    EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 2), juce::Colour (0xffeeeeee));
    // The outline colour may be translucent, so the expected pixel is that colour blended over the
    // background; the distance of 1 allows for rounding in the blend.
    const auto outline = juce::Colour (0xffeeeeee).overlaidWith (look.findColour (juce::TooltipWindow::outlineColourId));
    EXPECT_LE (colourDistance (image.getPixelAt (0, image.getHeight() / 2), outline), 1);
}

} // namespace
