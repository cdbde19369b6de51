// The overlays' look: its palette, the menu font at its heights, the toggle with its hover
// animation, the tick box, the folder icon of the tree and the cross of the close buttons.
#include "EditorFixture.h"

#include "look/MenuLookAndFeel.h"

namespace velvra::test
{
namespace
{

/** Records where the toggle asks for its tick box. */
struct TickBoxRecorder : MenuLookAndFeel
{
    // Stores the rectangle and then forwards to the base class, so the toggle is still painted in
    // full and one paint gives both the box and the pixels.
    void drawTickBox (juce::Graphics& g, juce::Component& c, float x, float y, float w, float h,
                      bool ticked, bool enabled, bool over, bool down) override
    {
        box = { x, y, w, h };
        MenuLookAndFeel::drawTickBox (g, c, x, y, w, h, ticked, enabled, over, down);
    }

    // Holds the box of the last paint only; it stays empty until a toggle has been drawn through
    // this look.
    juce::Rectangle<float> box;
};

/** Paints a toggle of the given size onto black, as JUCE would, with the pointer over it or not. */
juce::Image paintToggle (MenuLookAndFeel& look, juce::ToggleButton& toggle, int height, bool over)
{
    // Installed for the length of the paint, so that what the drawing code looks up through the
    // toggle, such as its colours, comes from this look. It is taken off again before returning,
    // because JUCE expects no component to refer to a look that is being destroyed.
    toggle.setLookAndFeel (&look);
    toggle.setSize (300, height);
    juce::Image image (juce::Image::ARGB, toggle.getWidth(), height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    // Called directly instead of through the component's own paint, so the hover state is the
    // argument and not the real mouse position. Each call to this helper therefore moves the hover
    // animation by exactly one step.
    look.drawToggleButton (g, toggle, over, false);
    toggle.setLookAndFeel (nullptr);
    return image;
}

// A toggle that was never painted has no such property; the lookup then yields a void var, which
// reads as 0.0.
double hoverValue (juce::Component& c) { return c.getProperties()[MenuLookAndFeel::hoverProperty]; }

TEST (MenuLookAndFeel, setsItsPalette)
{
    const MenuLookAndFeel look;
    const auto text = juce::Colour (0xfff6f6f6);
    const auto accent = juce::Colour (0xff75a8bd);
    const auto panel = juce::Colour (0xff3f3f3f);

    // Colours are compared with all four channels, so the fully transparent entries still have to
    // match in their hidden red, green and blue: 0x003f3f3f is not equal to 0x00000000.
    const std::pair<int, juce::Colour> table[] = {
        { juce::TextButton::buttonColourId, juce::Colour (0xff5e5f5f) },
        { juce::TextButton::buttonOnColourId, accent },
        { juce::TextButton::textColourOffId, text },
        { juce::TextButton::textColourOnId, text },
        { juce::TextEditor::backgroundColourId, juce::Colour (0xff383838) },
        { juce::TextEditor::textColourId, text },
        { juce::TextEditor::highlightColourId, juce::Colour (0x19ffffff) },
        { juce::TextEditor::highlightedTextColourId, text },
        { juce::TextEditor::outlineColourId, juce::Colour (0x00000000) },
        { juce::TextEditor::focusedOutlineColourId, accent },
        { juce::Label::textColourId, text },
        { juce::ToggleButton::textColourId, text },
        { juce::ToggleButton::tickColourId, accent },
        { juce::TreeView::backgroundColourId, panel },
        { juce::TreeView::selectedItemBackgroundColourId, accent },
        { juce::TreeView::oddItemsColourId, juce::Colour (0x003f3f3f) },
        { juce::TreeView::evenItemsColourId, juce::Colour (0x003f3f3f) },
        { juce::ScrollBar::thumbColourId, juce::Colour (0x4cffffff) },
    };

    EXPECT_EQ (MenuLookAndFeel::getMenuTextColour(), text);

    for (const auto& [id, colour] : table)
        EXPECT_EQ (look.findColour (id), colour) << "colour id 0x" << juce::String::toHexString (id);
}

TEST (MenuLookAndFeel, handsOutTheMenuFontAtItsHeights)
{
    MenuLookAndFeel look;
    // Serves as the reference for the other fonts below; the last line of the test ties it to an
    // actual family name, so they can't all agree on a wrong one.
    const auto menuTypeface = look.getMenuFont (14.0f).getTypefaceName();
    juce::TextButton button;

    // The sizes fit 0.6 of the button height with a limit of 15: 20 gives 12, 25 gives 15, and 30
    // would give 18 but stays at 15.
    for (const auto& [buttonHeight, fontHeight] : { std::pair { 20, 12.0f }, { 25, 15.0f }, { 30, 15.0f } })
    {
        const auto font = look.getTextButtonFont (button, buttonHeight);
        EXPECT_FLOAT_EQ (font.getHeight(), fontHeight) << "button height " << buttonHeight;
        EXPECT_EQ (font.getTypefaceName(), menuTypeface);
    }

    juce::Label label;
    // Bold on purpose: the look must keep the label's height of 12 but replace its typeface and
    // drop its style.
    label.setFont (juce::Font (12.0f, juce::Font::bold));
    const auto labelFont = look.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 12.0f);
    EXPECT_FALSE (labelFont.isBold());
    EXPECT_EQ (labelFont.getTypefaceName(), menuTypeface);

    EXPECT_FLOAT_EQ (look.getAlertWindowFont().getHeight(), 15.0f);
    EXPECT_EQ (look.getTypefaceForFont (juce::Font (30.0f))->getName(), menuTypeface);
    EXPECT_EQ (menuTypeface, "Roboto");
}

TEST (MenuLookAndFeel, placesTheTickBoxAndGrowsItWhileHovered)
{
    struct Case
    {
        int height;
        double startHover;
        bool over;
        juce::Rectangle<float> box;
    };

    // At rest the box is 0.9 of the height, so 20 gives 18 and 12 gives 10.8. At full hover it
    // grows by 2 on every side: 6 - 2 = 4, 3 - 2 = 1 and 18 + 4 = 22.
    const Case cases[] = {
        { 20, -1.0, false, { 6.0f, 3.0f, 18.0f, 18.0f } }, // never painted before: no hover value yet
        { 12, -1.0, false, { 6.0f, 3.0f, 10.8f, 10.8f } },
        { 20, 1.0, true, { 4.0f, 1.0f, 22.0f, 22.0f } },
    };

    for (const auto& c : cases)
    {
        // A new look and toggle for each case, since the hover value lives in the toggle's
        // properties and would carry over.
        TickBoxRecorder look;
        juce::ToggleButton toggle ("option");

        // A negative start means that the property is not set at all. The start of 1.0 survives
        // the paint, because a hovered step only closes the gap to 1 and there is none left.
        if (c.startHover >= 0.0)
            toggle.getProperties().set (MenuLookAndFeel::hoverProperty, c.startHover);

        const auto image = paintToggle (look, toggle, c.height, c.over);
        EXPECT_NEAR (look.box.getX(), c.box.getX(), 1e-4) << "height " << c.height;
        EXPECT_NEAR (look.box.getY(), c.box.getY(), 1e-4);
        EXPECT_NEAR (look.box.getWidth(), c.box.getWidth(), 1e-4);
        EXPECT_NEAR (look.box.getHeight(), c.box.getHeight(), 1e-4);

        // The tint: none at rest, white at alpha 0.06 at full hover.
        const auto corner = image.getPixelAt (toggle.getWidth() - 1, 0);
        // White at 0.06 over the black ground gives 15.3, hence the tolerance of 1. The top right
        // corner is used because the box sits at the left.
        EXPECT_NEAR (corner.getRed(), c.over ? 0.06 * 255 : 0.0, 1.0);
    }
}

TEST (MenuLookAndFeel, hoverValueRisesAndFallsOncePerPaint)
{
    MenuLookAndFeel look;
    // One toggle serves both loops: the second starts from the 0.936 that the first leaves behind.
    juce::ToggleButton toggle;

    // Each hovered paint covers 0.6 of what is left to 1: 0 + 0.6 = 0.6, then 0.6 + 0.6 * 0.4 =
    // 0.84, then 0.84 + 0.6 * 0.16 = 0.936.
    for (const auto expected : { 0.6, 0.84, 0.936 })
    {
        paintToggle (look, toggle, 20, true);
        EXPECT_NEAR (hoverValue (toggle), expected, 1e-6);
    }

    // Each paint without the pointer keeps 0.7 of the value, so two of them leave 0.49 of it.
    for (const auto expected : { 0.936 * 0.7, 0.936 * 0.49 })
    {
        paintToggle (look, toggle, 20, false);
        EXPECT_NEAR (hoverValue (toggle), expected, 1e-6);
    }
}

TEST (MenuLookAndFeel, drawsTheTickDotInAccentOrGreyWhenDisabled)
{
    for (const auto& [enabled, dot] : { std::pair { true, juce::Colour (0xff75a8bd) }, { false, juce::Colour (0xff808080) } })
    {
        MenuLookAndFeel look;
        juce::ToggleButton toggle ("option");
        toggle.setToggleState (true, juce::dontSendNotification);
        toggle.setEnabled (enabled);

        // Height 20: the 9-unit box spans (6, 3) to (24, 21); the dot's centre is unit (4, 5).
        const auto image = paintToggle (look, toggle, 20, false);
        // One unit is 18 / 9 = 2 pixels, so unit (4, 5) lies at (6 + 4 * 2, 3 + 5 * 2) = (14, 13).
        // The exact match needs a pixel wholly inside the dot, away from its smoothed rim.
        EXPECT_EQ (image.getPixelAt (14, 13), dot) << (enabled ? "enabled" : "disabled");
        // The box's left edge, a pixel wide at x = 8, in the text colour; dark between it and the dot.
        EXPECT_GT (image.getPixelAt (7, 13).getBrightness() + image.getPixelAt (8, 13).getBrightness(), 0.4f);
        // Pure black is the helper's ground showing through; it also needs the toggle to be
        // unhovered, as the hover tint would lighten it.
        EXPECT_EQ (image.getPixelAt (10, 13), juce::Colours::black);
    }
}

TEST (MenuLookAndFeel, drawsTheFolderIconInTheMiddleOfTheOpenCloseBox)
{
    MenuLookAndFeel look;
    juce::Image images[2];

    for (const auto open : { false, true })
    {
        auto& image = images[open ? 1 : 0];
        // Cleared to transparent, so that any pixel with alpha above 0 below was drawn by the
        // icon.
        image = juce::Image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        look.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 16.0f, 16.0f }, juce::Colours::red, open, false);
    }

    juce::Rectangle<int> drawn;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const auto pixel = images[0].getPixelAt (x, y);
            EXPECT_EQ (pixel, images[1].getPixelAt (x, y)) << "open and closed differ at " << x << ", " << y;

            if (pixel.getAlpha() > 0)
            {
                drawn = drawn.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : drawn.getUnion ({ x, y, 1, 1 });
                EXPECT_LE (pixel.getAlpha(), 0x66); // white at alpha 0.4, never more
                // getPixelAt returns colours without premultiplied alpha, so even a faint edge
                // pixel of a white shape reads as full brightness.
                EXPECT_GE (pixel.getBrightness(), 0.99f);
            }
        }

    // The middle half of the 16-pixel box, from 4 up to but not including 12 on both axes; the
    // minimum width after it keeps a mere speck from passing.
    EXPECT_TRUE (juce::Rectangle<int> (4, 4, 8, 8).contains (drawn)) << drawn.toString();
    EXPECT_GE (drawn.getWidth(), 6);
}

TEST (MenuLookAndFeel, crossShapeAndTinyButtons)
{
    MenuLookAndFeel look;
    // For a height of 10 the cross is centred at x = 10, the full height, and y = 5, half of it,
    // and is as wide as it is high.
    const auto cross = look.getCrossShape (10.0f).getBounds();
    EXPECT_NEAR (cross.getCentreX(), 10.0f, 0.01f);
    EXPECT_NEAR (cross.getCentreY(), 5.0f, 0.01f);
    EXPECT_NEAR (cross.getHeight(), 10.0f, 0.6f);
    EXPECT_NEAR (cross.getWidth(), cross.getHeight(), 0.01f);

    // One pixel in either direction is enough to suppress the background. The image covers both
    // sizes, and its pixel (0, 0) lies inside each button.
    for (const auto& [w, h] : { std::pair { 1, 20 }, { 40, 1 } })
    {
        juce::TextButton button;
        button.setSize (w, h);
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        look.drawButtonBackground (g, button, juce::Colours::white, false, false);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << w << " x " << h;
    }
}

} // namespace
} // namespace velvra::test
