// The backdrop: the recoloured logo, the maker's name and version, the shadows where the
// controls lie whatever its height, and the gradients it paints. A last test shows the widgets
// over it in the main panel, for a person to look at.
#include "WidgetTestSupport.h"

#include "overlays/OverlayFixture.h"

#include "BackDrop.h"
#include "VelvraGui.h"

using namespace velvra;
using namespace velvra::test;

namespace
{

// Compared with ==, alpha included, so only pixels the logo covers completely count as this
// colour; antialiased edge pixels blend with the ground and match neither this nor black.
const juce::Colour logoColour { 0xff3e6a7a };

struct BackDropTest : WidgetFixture
{
    // The panel owns each backdrop and deletes it in the fixture's destructor, so a test may call
    // this repeatedly and just keep the reference. A height above the panel's 400 is fine, as a
    // snapshot draws the backdrop itself over its own bounds.
    BackDrop& makeBackDrop (int height = 400)
    {
        auto& backdrop = place (new BackDrop(), { 0, 0, 727, height });
        backdrop.setVersionText ("1.1.4");
        return backdrop;
    }

    // Pixels of an area that stand out from the left column's ground beside the text row (at
    // x 3 of the same row), as the maker's name and the version do.
    static int textPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Each pixel is compared with x 3 of its own row, so a ground that changes from top to
        // bottom is not taken for text. Column 3 must therefore stay free of text. A largest
        // channel difference of 24 still counts as ground, 25 as text.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += colourDistance (image.getPixelAt (x, y), image.getPixelAt (3, y)) > 24 ? 1 : 0;
        return count;
    }
};

TEST_F (BackDropTest, LogoIsDrawnInItsColourWithNoBlackLeft)
{
    auto& backdrop = makeBackDrop();
    const auto image = snapshot (backdrop, "backdrop");

    // The scan covers x 7 to 151 and y 6 to 47, ending just above the text row that starts at y
    // 48.
    int logoPixels = 0, blackPixels = 0;
    for (int y = 6; y < 48; ++y)
        for (int x = 7; x < 152; ++x)
        {
            // Brightness is the largest channel over 255, so below 0.1 means that no channel
            // exceeds 25 (25/255 is 0.098, 26/255 is 0.102). The logo colour, whose largest
            // channel is 0x7a or 122, lies far above at 0.48.
            const auto p = image.getPixelAt (x, y);
            logoPixels += p == logoColour ? 1 : 0;
            blackPixels += p.getBrightness() < 0.1f ? 1 : 0;
        }

    EXPECT_GT (logoPixels, 300) << "the letters' insides are the logo colour exactly";
    EXPECT_EQ (blackPixels, 0);
}

TEST_F (BackDropTest, MakerStartsAtTheLeftAndTheVersionEndsAtTheRightOfTheSameRow)
{
    auto& backdrop = makeBackDrop();
    const auto image = snapshot (backdrop, "backdrop-version");
    EXPECT_EQ (backdrop.getVersionText(), "version 1.1.4");

    // The columns of the text row (y 48 to 64) where text is drawn.
    juce::Range<int> drawn;
    // The union also spans the gap between name and version: text in columns 8 and 144 alone gives
    // 8 to 145. The first hit has to replace the empty range, because a union with 0 to 0 would
    // pull the start to 0.
    for (int x = 4; x < 150; ++x)
        if (textPixels (image, { x, 48, 1, 16 }) > 0)
            drawn = drawn.isEmpty() ? juce::Range<int> (x, x + 1) : drawn.getUnionWith (juce::Range<int> (x, x + 1));

    // With no text found the range stays 0 to 0 and fails here. The end is exclusive, so an end of
    // 145 means the last text column is 144.
    EXPECT_GE (drawn.getStart(), 7) << "tarnwick starts at x 7";
    EXPECT_LE (drawn.getStart(), 9);
    EXPECT_LE (drawn.getEnd(), 145) << "the version ends at x 145";
    EXPECT_GE (drawn.getEnd(), 141);
    // The range shows only the outermost columns; these counts show that there is text at both
    // ends of the row.
    EXPECT_GT (textPixels (image, { 7, 48, 50, 16 }), 20) << "tarnwick";
    EXPECT_GT (textPixels (image, { 100, 48, 45, 16 }), 20) << "the version";
}

TEST_F (BackDropTest, ShadowsStayUnderTheirControlsWhateverTheHeight)
{
    struct Case { int number; juce::Rectangle<int> bounds; };
    // The bounds are in the backdrop's coordinates and may reach outside it: knob shadow 1 starts
    // at x -25, and rectangle shadow 1 ends at y 426, below a backdrop 400 high. Both heights are
    // held to the same numbers, so a position derived from the height would fail at one of them.
    const Case knobShadows[] = { { 1, { -25, 43, 215, 215 } }, { 4, { 124, 10, 124, 124 } }, { 9, { 150, 365, 26, 26 } } };
    const Case rectShadows[] = { { 1, { -11, 210, 250, 216 } }, { 5, { 61, 226, 250, 216 } } };

    for (auto height : { 400, 800 })
    {
        auto& backdrop = makeBackDrop (height);
        for (const auto& c : knobShadows)
            EXPECT_EQ (backdrop.getKnobShadow (c.number).getBounds(), c.bounds) << "knob shadow " << c.number;
        for (const auto& c : rectShadows)
            EXPECT_EQ (backdrop.getRectShadow (c.number).getBounds(), c.bounds) << "rectangle shadow " << c.number;
    }
}

TEST_F (BackDropTest, AShadowShowsDarkerUnderItsControlAndGoesWhenHidden)
{
    auto& backdrop = makeBackDrop();
    // Taken before the shadows are hidden; each snapshot is an image of its own, so this one keeps
    // them.
    const auto shown = backdrop.createComponentSnapshot (backdrop.getLocalBounds());

    backdrop.getKnobShadow (6).setVisible (false);
    backdrop.getRectShadow (1).setVisible (false);
    const auto hidden = snapshot (backdrop, "backdrop-shadows-hidden");

    // The point 114, 318 is the centre of rectangle shadow 1 (-11 + 125, 210 + 108). The margin of
    // 0.01 asks the brightest channel to fall by at least 3 of 255 levels, as 2 levels are only
    // 0.008.
    for (auto [x, y] : { std::pair { 186, 223 }, std::pair { 114, 318 } })
    {
        EXPECT_LT (shown.getPixelAt (x, y).getBrightness(), hidden.getPixelAt (x, y).getBrightness() - 0.01f) << x << ", " << y;
    }
    EXPECT_EQ (shown.getPixelAt (400, 300), hidden.getPixelAt (400, 300)) << "far from both";
}

TEST_F (BackDropTest, PaintsTheColumnTheStripAndTheRadialGround)
{
    // The probes at y 600 and 799 need the taller backdrop; 726, 799 is its last pixel.
    auto& backdrop = makeBackDrop (800);
    const auto image = snapshot (backdrop, "backdrop-tall");

    EXPECT_LE (colourDistance (image.getPixelAt (20, 600), juce::Colour (0xff7ca5b7)), 12) << "left column";
    EXPECT_LE (colourDistance (image.getPixelAt (200, 10), juce::Colour (0xff88afc0)), 12) << "upper band strip";
    EXPECT_LE (colourDistance (image.getPixelAt (200, 300), juce::Colour (0xff93b7c3)), 12) << "lower band strip, from 270";
    EXPECT_LE (colourDistance (image.getPixelAt (600, 300), juce::Colour (0xffb5bfc0)), 20) << "radial ground";
    EXPECT_EQ (image.getPixelAt (726, 799).getAlpha(), 255) << "opaque to the corner";
}

TEST_F (BackDropTest, WidgetsOverTheBackdropAsThePanelPlacesThem)
{
    RecordingEditor editor;
    auto& gui = place (new VelvraGui (processor, editor), { 0, 0, 727, 400 });
    gui.getGraph().stopTimer();
    parameter ("delta").setValueNotifyingHost (1.0f);

    auto& hovered = gui.getBandKnob (2);
    // The pointer has to be in place before the ticks, since the widgets' timer steps read it. The
    // fixture parked it at -1000, -1000, away from every widget. Twenty ticks stand for 660 ms of
    // timer steps, run without a message loop.
    pointAt (hovered, hovered.getDiscCentre().roundToInt());
    for (auto* knob : { &gui.getDepthKnob(), &gui.getSharpnessKnob(), &gui.getSelectivityKnob(), &gui.getBandKnob (1), &hovered, &gui.getBandKnob (3) })
        tick (*knob, 20);
    for (auto* slider : { &gui.getStereoLinkSlider(), &gui.getWetSlider(), &gui.getTrimSlider() })
        tick (*slider, 10);
    for (auto* selector : { &gui.getOversampleSelector(), &gui.getResolutionSelector() })
        tick (*selector, 10);

    const auto image = snapshot (panel, "panel-widgets");
    EXPECT_EQ (image.getPixelAt (75, 153).getAlpha(), 255);
}

} // namespace
