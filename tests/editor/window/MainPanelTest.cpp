// The main panel: where every control lies at the editor's size and at a taller panel, what the
// band editor shows for each band, the stereo-link controls per channel count (also when the
// host prepares after the editor opened), the colours, the help texts and the order the
// children are stacked in.
#include "EditorWindowFixture.h"

#include <thread>

namespace velvra::test
{
namespace
{

using PanelPart = std::function<juce::Component& (VelvraGui&)>;

// Tables state what the panel should look like, and each row reaches its control through a
// function that takes the panel, so one table serves every editor a test opens. The fixture's
// constructor stores the options for manual and OpenGL first, since an editor consults them when
// it opens. Band tests select a handle in the graph and then read the knobs, toggle and backdrop
// that should have followed. Stereo-link tests set the channel count on the processor and look for
// it by two routes: a direct layout of the panel, and a notice that arrives when messages are
// dispatched.
struct PlacedControl
{
    const char* name;
    PanelPart part;
    juce::Rectangle<int> bounds;
};

// Bounds are x, y, width and height within the panel. The controls of the right-hand strip share a
// centre line with the band knobs at x = 186: a slider at 161 with width 50 is centred on 186, a
// toggle at 154 with width 65 on 186.5.
const PlacedControl placedControls[] = {
    { "stereo-link caption", [] (VelvraGui& p) -> juce::Component& { return p.getStereoLinkCaption(); }, { 4, 310, 70, 16 } },
    { "stereo-link slider", [] (VelvraGui& p) -> juce::Component& { return p.getStereoLinkSlider(); }, { 82, 310, 50, 16 } },
    { "oversample caption", [] (VelvraGui& p) -> juce::Component& { return p.getOversampleCaption(); }, { 4, 338, 70, 16 } },
    { "oversample selector", [] (VelvraGui& p) -> juce::Component& { return p.getOversampleSelector(); }, { 82, 338, 50, 16 } },
    { "resolution caption", [] (VelvraGui& p) -> juce::Component& { return p.getResolutionCaption(); }, { 4, 358, 70, 16 } },
    { "resolution selector", [] (VelvraGui& p) -> juce::Component& { return p.getResolutionSelector(); }, { 82, 358, 50, 16 } },
    { "band toggle", [] (VelvraGui& p) -> juce::Component& { return p.getBandToggle(); }, { 154, 6, 65, 24 } },
    { "wet caption", [] (VelvraGui& p) -> juce::Component& { return p.getWetCaption(); }, { 161, 274, 50, 16 } },
    { "wet slider", [] (VelvraGui& p) -> juce::Component& { return p.getWetSlider(); }, { 161, 290, 50, 16 } },
    { "trim caption", [] (VelvraGui& p) -> juce::Component& { return p.getTrimCaption(); }, { 161, 310, 50, 16 } },
    { "trim slider", [] (VelvraGui& p) -> juce::Component& { return p.getTrimSlider(); }, { 161, 326, 50, 16 } },
    { "delta toggle", [] (VelvraGui& p) -> juce::Component& { return p.getDeltaToggle(); }, { 154, 350, 65, 20 } },
    { "bypass toggle", [] (VelvraGui& p) -> juce::Component& { return p.getBypassToggle(); }, { 154, 368, 65, 20 } },
};

// Knobs are checked by the centre and diameter of their disc and not by component bounds, because
// the disc has a position of its own inside the component.
struct PlacedKnob
{
    const char* name;
    std::function<VelvraKnob& (VelvraGui&)> knob;
    juce::Point<float> centre;
    float diameter, ring;
};

// Band knobs count from 1, whereas the graph's handles count from 0.
const PlacedKnob placedKnobs[] = {
    { "depth", [] (VelvraGui& p) -> VelvraKnob& { return p.getDepthKnob(); }, { 75, 150 }, 95, 9 },
    { "sharpness", [] (VelvraGui& p) -> VelvraKnob& { return p.getSharpnessKnob(); }, { 39, 264 }, 30, 6 },
    { "selectivity", [] (VelvraGui& p) -> VelvraKnob& { return p.getSelectivityKnob(); }, { 107, 264 }, 30, 6 },
    { "band knob 1", [] (VelvraGui& p) -> VelvraKnob& { return p.getBandKnob (1); }, { 186, 72 }, 24, 6 },
    { "band knob 2", [] (VelvraGui& p) -> VelvraKnob& { return p.getBandKnob (2); }, { 186, 148 }, 24, 6 },
    { "band knob 3", [] (VelvraGui& p) -> VelvraKnob& { return p.getBandKnob (3); }, { 186, 223 }, 24, 6 },
};

struct MainPanelTest : EditorWindowFixture
{
    MainPanelTest()
    {
        HelpOpenedOption (processor.getConfigStore()).setValue (true);
        NoOpenGlOption (processor.getConfigStore()).setValue (true);
    }

    // Goes through the graph, so the panel has to hear of the selection from there. Indexes follow
    // bandCases: 0 is the low band, 1 to 3 the middle bands, 4 the high band.
    void selectBand (int index) { panel().getGraph().selectBand (&panel().getGraph().getControlHandler().getHandle (index)); }
};

TEST_F (MainPanelTest, ControlsKeepTheirPlacesWhileTheColumnAndToolbarScale)
{
    struct Height { int height, column, toolbar; };
    // Column and toolbar grow with the panel's height: 222 / 400 and 444 / 800 are both 0.555, 32
    // / 400 and 64 / 800 both 0.08. The width stays at 727, so the graph shrinks from 505 to 283
    // pixels as the column widens.
    for (const auto [height, column, toolbar] : { Height { 400, 222, 32 }, Height { 800, 444, 64 } })
    {
        SCOPED_TRACE (height);
        openEditor();
        // Only the panel is resized; the editor around it keeps its own size.
        panel().setBounds (0, 0, 727, height);

        EXPECT_EQ (panel().getGraph().getBounds(), juce::Rectangle<int> (column, 0, 727 - column, height));
        EXPECT_EQ (panel().getToolbar().getBounds(), juce::Rectangle<int> (column, 0, 727 - column, toolbar));
        EXPECT_EQ (panel().getBackDrop().getBounds(), juce::Rectangle<int> (0, 0, 727, height));

        // The same bounds are expected at both heights, because these controls do not scale.
        for (const auto& c : placedControls)
            EXPECT_EQ (c.part (panel()).getBounds(), c.bounds) << c.name;

        for (const auto& k : placedKnobs)
        {
            auto& knob = k.knob (panel());
            EXPECT_EQ (knob.getDiameter(), k.diameter) << k.name;
            EXPECT_EQ (knob.getDrawnRingWidth(), k.ring) << k.name;
            // The disc is drawn one ring growth above the centre asked for (the hover ring's room).
            const auto disc = knob.getPosition().toFloat() + knob.getDiscCentre();
            // getDiscCentre is relative to the knob, so its position was added to get panel
            // coordinates. The tolerance leaves room for rounding to whole pixels: the depth knob,
            // asked for at (75, 150), may lie at x 74 to 76 and y 148 to 150.
            EXPECT_NEAR (disc.x, k.centre.x, 1.0f) << k.name;
            EXPECT_NEAR (disc.y, k.centre.y - 1.0f, 1.0f) << k.name;
        }
    }
}

TEST_F (MainPanelTest, StereoLinkShowsForTwoChannelsOnly)
{
    struct Case { int channels; bool shown; };
    for (const auto [channels, shown] : { Case { 1, false }, Case { 2, true }, Case { 1, false } })
    {
        SCOPED_TRACE (channels);
        // The channel count is set before preparing, and both come before the editor opens, so its
        // first layout already has to be right.
        processor.setPlayConfigDetails (channels, channels, 44100.0, 512);
        processor.prepareToPlay (44100.0, 512);
        openEditor();

        EXPECT_EQ (panel().getStereoLinkCaption().isVisible(), shown);
        EXPECT_EQ (panel().getStereoLinkSlider().isVisible(), shown);
        // The shadow belongs to the backdrop and not to the slider, so hiding the slider does not
        // hide it; left visible, it would mark an empty place.
        EXPECT_EQ (panel().getBackDrop().getRectShadow (1).isVisible(), shown);

        // A change of channel count shows once its notice reaches the message thread, or at a layout.
        processor.setPlayConfigDetails (3 - channels, 3 - channels, 44100.0, 512);
        // 3 - channels swaps 1 and 2, so each case flips to the opposite visibility.
        processor.prepareToPlay (44100.0, 512);
        // No messages have been dispatched since the prepare, so the old visibility must still
        // stand. The call to resized below then picks up the new count without the notice.
        EXPECT_EQ (panel().getStereoLinkSlider().isVisible(), shown);
        panel().resized();
        EXPECT_EQ (panel().getStereoLinkSlider().isVisible(), ! shown);
    }
}

TEST_F (MainPanelTest, StereoLinkFollowsPreparesThatComeAfterTheEditorOpened)
{
    openEditor();
    auto& backdrop = panel().getBackDrop();
    ASSERT_FALSE (panel().getStereoLinkSlider().isVisible()) << "no channels before the first prepare";

    struct Case { int channels; bool shown; };
    // The slider starts hidden and each row reverses the one before, so no row can pass by the
    // panel simply staying as it was.
    for (const auto [channels, shown] : { Case { 2, true }, Case { 1, false }, Case { 2, true } })
    {
        SCOPED_TRACE (channels);
        // The host's audio set-up thread prepares, as hosts do, while the editor stays as it was laid out.
        std::thread hostThread ([&]
                                {
                                    processor.setPlayConfigDetails (channels, channels, 44100.0, 512);
                                    processor.prepareToPlay (44100.0, 512);
                                });
        // After the join the prepare is complete, and the dispatch can deliver what it posted.
        // Nothing calls resized here, which leaves the notice as the route under test.
        hostThread.join();
        dispatchPendingMessages();

        EXPECT_EQ (panel().getStereoLinkCaption().isVisible(), shown);
        EXPECT_EQ (panel().getStereoLinkSlider().isVisible(), shown);
        EXPECT_EQ (backdrop.getRectShadow (1).isVisible(), shown);
    }
}

// What the panel shows for one graph handle: three parameter ids and three captions for band knobs
// 1 to 3, and the id behind the band toggle.
struct BandCase
{
    int handle;
    std::array<const char*, 3> knobIds; // empty: knob hidden
    const char* toggleId;
    std::array<const char*, 3> captions;
};

// The low and high bands use two knobs, the others three. The last row returns to band 1 straight
// after the high band, so the third knob has to come back with its parameter, caption and colour
// after having been hidden.
const BandCase bandCases[] = {
    { 0, { "lowfreq", "lowq", "" }, "lowband", { "frequency", "q", "" } },
    { 1, { "band1freq", "band1width", "band1sens" }, "band1", { "frequency", "bandwidth", "sens" } },
    { 2, { "band2freq", "band2width", "band2sens" }, "band2", { "frequency", "bandwidth", "sens" } },
    { 3, { "band3freq", "band3width", "band3sens" }, "band3", { "frequency", "bandwidth", "sens" } },
    { 4, { "highfreq", "highq", "" }, "high", { "frequency", "q", "" } },
    { 1, { "band1freq", "band1width", "band1sens" }, "band1", { "frequency", "bandwidth", "sens" } },
};

TEST_F (MainPanelTest, TheBandEditorFollowsTheSelectedBandInItsColour)
{
    openEditor();
    // Pins the starting point, so that the first row, the low band, is a real change of selection.
    ASSERT_EQ (panel().getBandKnob (1).getParameter(), &parameter ("band1freq")) << "band 1 at start";

    for (const auto& c : bandCases)
    {
        SCOPED_TRACE (c.toggleId);
        selectBand (c.handle);
        // Read from the handle and not written out here: the test demands that panel and graph
        // agree, whatever the colour is.
        const auto colour = panel().getGraph().getControlHandler().getHandle (c.handle).bandColour;

        for (int i = 0; i < 3; ++i)
        {
            auto& knob = panel().getBandKnob (i + 1);
            // Tests the first character: "lowq" starts with a letter and is bound, an empty id
            // starts with its terminator and is not.
            const bool bound = *c.knobIds[i] != 0;
            // Hiding the knob is not enough, it must also be unbound. Going from band 3 to the
            // high band, knob 3 has to let go of band3sens or it would stay tied to a band no
            // longer shown.
            EXPECT_EQ (knob.getParameter(), bound ? &parameter (c.knobIds[i]) : nullptr) << "knob " << i + 1;
            EXPECT_EQ (knob.isVisible(), bound) << "knob " << i + 1;
            EXPECT_EQ (knob.getCaptionLabel().getText(), c.captions[i]) << "knob " << i + 1;
            if (bound)
                EXPECT_EQ (knob.getArcColour(), colour) << "knob " << i + 1;
        }
        // Shadow 6 corresponds to the sixth entry of placedKnobs, counted from 1.
        EXPECT_EQ (panel().getBackDrop().getKnobShadow (6).isVisible(), *c.knobIds[2] != 0) << "band knob 3's shadow";

        auto& toggle = panel().getBandToggle();
        EXPECT_EQ (toggle.getParameter(), &parameter (c.toggleId));
        // Both states of this toggle take the band's colour, unlike delta and bypass, whose off
        // colour is a fainter white.
        EXPECT_EQ (toggle.getOnColour(), colour);
        EXPECT_EQ (toggle.getOffColour(), colour);
    }

    // Checked after all the selections, so a band colour that leaked into the three main knobs
    // would show.
    for (auto* knob : { &panel().getDepthKnob(), &panel().getSharpnessKnob(), &panel().getSelectivityKnob() })
        EXPECT_EQ (knob->getArcColour(), juce::Colours::white);
}

TEST_F (MainPanelTest, ControlsAreBoundAndStyledAsLaidOut)
{
    openEditor();
    auto& p = panel();
    EXPECT_EQ (p.getDepthKnob().getParameter(), &parameter ("depth"));
    EXPECT_EQ (p.getSharpnessKnob().getParameter(), &parameter ("sharpness"));
    EXPECT_EQ (p.getSelectivityKnob().getParameter(), &parameter ("selectivity"));
    EXPECT_EQ (p.getDeltaToggle().getParameter(), &parameter ("delta"));
    EXPECT_EQ (p.getBypassToggle().getParameter(), &parameter ("bypass"));
    // The text is written out here, so a new version number has to be entered in this line as
    // well.
    EXPECT_EQ (p.getBackDrop().getVersionText(), "version 1.1.4");

    for (auto* toggle : { &p.getDeltaToggle(), &p.getBypassToggle() })
    {
        EXPECT_EQ (toggle->getOnColour(), juce::Colour (0xffffffff));
        // Colours are in ARGB order: alpha 0x66 is 102 of 255, white at 40 percent. The captions'
        // 0xb3 is 179 of 255, a dark grey at about 70 percent.
        EXPECT_EQ (toggle->getOffColour(), juce::Colour (0x66ffffff));
    }

    const std::pair<juce::Label*, const char*> captions[] = { { &p.getStereoLinkCaption(), "stereolink" },
                                                              { &p.getOversampleCaption(), "oversample" },
                                                              { &p.getResolutionCaption(), "resolution" },
                                                              { &p.getWetCaption(), "wet" },
                                                              { &p.getTrimCaption(), "trim" } };
    for (auto [caption, text] : captions)
    {
        EXPECT_EQ (caption->getText(), text);
        EXPECT_EQ (caption->findColour (juce::Label::textColourId), juce::Colour (0xb33f3f3f)) << text;
        EXPECT_EQ (caption->getJustificationType(), juce::Justification::centred) << text;
        // Help texts sit on the controls beside the captions, never on the captions themselves.
        EXPECT_TRUE (caption->getTooltip().isEmpty()) << text;
    }

    // While a value is being typed, its text keeps the grey of the captions.
    for (auto* slider : { &p.getWetSlider(), &p.getTrimSlider() })
        EXPECT_EQ (slider->findColour (juce::Label::textWhenEditingColourId), juce::Colour (0xb33f3f3f));
}

// Shared by the three band knobs. It must stay defined above helpTexts, which stores pointers into
// this string's own buffer: objects at namespace scope in one file are initialised in the order
// they are written, and the string has to exist before its pointer is taken.
const juce::String bandKnobHelp =
    "frequency weighting of the process with eq-style bands as control.\n\n"
    "this only acts like an -12db/oct eq for convenience, but the bands are summed with no phase artefacts.\n\n"
    "you can think of this like an inverted eq.\n\n"
    "freq:\t\tcentral (or critical) frequency,\n\t\tdepending on the band style.\n"
    "width:\tvalue (or bandwidth) in octaves,\n\t\tdepending on the band style\n"
    "sens:\t\tmore sensitivity means more reduction\n\t\tthat happens under the band.";

// The functions return SettableTooltipClient because knobs, sliders, selectors and toggles have it
// in common. Texts are compared whole, tabs and line breaks included, so a change of wording in
// the panel has to be repeated here to the letter.
const std::pair<std::function<juce::SettableTooltipClient& (VelvraGui&)>, const char*> helpTexts[] = {
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getDepthKnob(); },
      "the amount, or depth, of processing applied in total.\nthis is dependant on the input level." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getSharpnessKnob(); },
      "the sharpness of the individual bands that do the reduction.\n\nsharper bands result in more surgical removal with more distinct artefacts." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getSelectivityKnob(); },
      "selectivity of frequencies that should be suppressed.\n\nless selectivity will apply a more overall tone-shaping results.\n\n"
      "more selectivity means that the more prominant resonances get reduced." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getStereoLinkSlider(); },
      "stereolink the side-chains.\n\n    0%:\tdual mono\n100%:\tfull stereo link" },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getOversampleSelector(); },
      "oversample the process.\nreduces processing artefacts, especially with higher sharpness values." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getResolutionSelector(); },
      "increase the time resolution of the process.\nwill let the reduction filter to refresh more often, with the cost of increased cpu-hit." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getBandToggle(); },
      "frequency weighting of the process with eq-style bands as control.\n\nbypass the selected band." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getBandKnob (1); }, bandKnobHelp.toRawUTF8() },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getBandKnob (2); }, bandKnobHelp.toRawUTF8() },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getBandKnob (3); }, bandKnobHelp.toRawUTF8() },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getTrimSlider(); }, "trim the level of the output" },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getWetSlider(); },
      "wet/dry ratio of the output signal.\n\n100%:\tall wet\n    0%:\tall dry" },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getDeltaToggle(); },
      "listen to the delta signal.\nlets you hear exactly what is being removed." },
    { [] (VelvraGui& p) -> juce::SettableTooltipClient& { return p.getBypassToggle(); },
      "soft bypass of the processor.\n\nnote that the processor will continue to calculate the output, so to save processing power, "
      "bypass the plugin from the host instead of this!" },
};

TEST_F (MainPanelTest, EveryControlCarriesItsHelpText)
{
    openEditor();
    for (const auto& [control, text] : helpTexts)
        EXPECT_EQ (control (panel()).getTooltip(), juce::String (text));
}

TEST_F (MainPanelTest, ChildrenAreStackedBackToFront)
{
    openEditor();
    auto& p = panel();
    // Index 0 is painted first and lies at the back. The backdrop spans the whole panel, so it has
    // to come first. The toolbar comes after the graph because it lies inside the graph's bounds:
    // at height 400 both start at x = 222, y = 0 and are 505 wide, and behind the graph the
    // toolbar would be covered.
    const juce::Component* expected[] = {
        &p.getBackDrop(), &p.getGraph(), &p.getDepthKnob(), &p.getSelectivityKnob(), &p.getSharpnessKnob(),
        &p.getStereoLinkCaption(), &p.getStereoLinkSlider(), &p.getOversampleCaption(), &p.getOversampleSelector(),
        &p.getResolutionCaption(), &p.getResolutionSelector(), &p.getBandToggle(), &p.getBandKnob (1), &p.getBandKnob (2),
        &p.getBandKnob (3), &p.getWetCaption(), &p.getWetSlider(), &p.getTrimCaption(), &p.getTrimSlider(),
        &p.getDeltaToggle(), &p.getBypassToggle(), &p.getToolbar(),
    };

    // An assertion that ends the test, because the loop below indexes expected by child number and
    // would run past its end if the panel had more children. A control added to the panel fails
    // here until it is listed above.
    ASSERT_EQ (p.getNumChildComponents(), (int) std::size (expected));
    for (int i = 0; i < p.getNumChildComponents(); ++i)
        EXPECT_EQ (p.getChildComponent (i), expected[i]) << "child " << i;
}

} // namespace
} // namespace velvra::test
