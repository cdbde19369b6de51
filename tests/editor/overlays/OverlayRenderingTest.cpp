// Pictures of the overlays, written to snapshots/overlay-*.png for a person to look at, with a
// few probes where the look puts its colours.
#include "OverlayFixture.h"

namespace velvra::test
{
namespace
{

/** What shows through the browser's transparent parts: a plain ground like the main panel's. */
struct Ground : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    const juce::Colour colour { 0xff8a9aa0 };
};

struct OverlayRenderingTest : OverlayFixture
{
    ~OverlayRenderingTest() override
    {
        if (editor.frame != nullptr)
            editor.frame->setLookAndFeel (nullptr);
    }

    juce::Image snapshotFrame (const juce::String& name, bool aboutPage)
    {
        editor.frame = std::make_unique<MenuFrame> (&processor, &store);
        editor.frame->setLookAndFeel (&look);
        editor.frame->setSize (727, 400);
        editor.frame->showSettings();

        if (aboutPage)
            click (editor.frame->getToolbar().getAboutButton());

        return snapshot (*editor.frame, "overlay-" + name);
    }
};

TEST_F (OverlayRenderingTest, browserWithTwoColumnsOpen)
{
    for (const auto* path : { "Bass/Round", "Bass/Growl", "Keys/Soft", "Vocal Air" })
    {
        const auto file = roots.factoryPresets().getChildFile (path);
        file.getParentDirectory().createDirectory();
        presets.saveUserPreset (file);
    }
    presets.loadFactoryDefaultPreset();

    // On the desktop, as the editor is: JUCE draws the drop shadow only for a showing component.
    Ground ground;
    ground.setSize (727, 400);
    ground.addToDesktop (0);
    ground.setVisible (true);
    auto dialog = std::make_unique<AnsweringSaveDialog>();
    auto& saveDialog = *dialog;
    PresetMenu browser (presets, editor, std::move (dialog));
    browser.setLookAndFeel (&look);
    ground.addAndMakeVisible (browser);
    browser.setBounds (ground.getLocalBounds());

    auto& bass = *browser.getColumn (0).getRootItem()->getSubItem (1);
    bass.setSelected (true, true);
    ASSERT_EQ (browser.getNumColumns(), 2);
    dispatchPendingMessages();

    const auto image = snapshot (ground, "overlay-browser");
    const auto panel = juce::Colour (MenuLookAndFeel::panelColour);
    const auto& first = browser.getColumn (0);
    const auto inGround = [&ground] (const juce::Component& c) { return ground.getLocalArea (&c, c.getLocalBounds()); };
    const auto firstArea = inGround (first);
    const auto secondArea = inGround (browser.getColumn (1));
    const auto title = inGround (browser.getTitleLabel());

    EXPECT_EQ (image.getPixelAt (title.getRight() - 3, title.getY() + 3), juce::Colour (MenuLookAndFeel::darkFieldColour)) << "title field";
    EXPECT_EQ (image.getPixelAt (4, 380), panel) << "side panel";
    EXPECT_EQ (image.getPixelAt (firstArea.getRight() - 12, firstArea.getY() + 20 + 10), juce::Colour (MenuLookAndFeel::accentColour))
        << "the selected folder's row";
    EXPECT_EQ (image.getPixelAt (secondArea.getCentreX(), secondArea.getBottom() - 5), panel) << "second column";
    EXPECT_EQ (image.getPixelAt (secondArea.getRight() + 70, 200), ground.colour) << "the ground shows through";
    EXPECT_LT (image.getPixelAt (secondArea.getRight() + 8, 200).getBrightness(), ground.colour.getBrightness() - 0.05f)
        << "the shadow beside the last column";

    // A save that was refused says so below the buttons, in light text on the panel.
    browser.getSaveButton().triggerClick();
    dispatchPendingMessages();
    saveDialog.callback (roots.userPresets());
    dispatchPendingMessages(); // the rebuilt column makes its rows
    const auto refused = snapshot (ground, "overlay-browser-not-saved");
    const auto below = inGround (browser.getSaveButton()).getBottom();
    auto brightest = 0.0f;

    for (int y = below + 8; y < below + 30; ++y)
        for (int x = 4; x < 100; ++x)
            brightest = juce::jmax (brightest, refused.getPixelAt (x, y).getBrightness());

    EXPECT_GT (brightest, 0.7f);
    EXPECT_EQ (refused.getPixelAt (4, 380), panel);
    browser.setLookAndFeel (nullptr);
}

TEST_F (OverlayRenderingTest, settingsPageNormalAndForced)
{
    auto unforcedHeight = 0;

    for (const auto forced : { false, true })
    {
        if (forced)
            ASSERT_TRUE (roots.sharedSettings().getChildFile ("disableOpenGL.xml").create());

        const auto image = snapshotFrame (forced ? "settings-forced" : "settings", false);
        auto* row = editor.frame->getSettingsPage()->getRows()[0];
        const auto rowTop = row->getY() + MenuFrame::toolbarHeight;

        EXPECT_EQ (image.getPixelAt (400, 350), juce::Colour (ConfigEditor::backgroundColour));
        EXPECT_EQ (image.getPixelAt (300, 12), juce::Colour (MenuToolbar::backgroundColour));
        // The tick box at (16, rowTop + 3), 18 pixels wide: its dot in the accent when ticked.
        EXPECT_EQ (image.getPixelAt (10 + 14, rowTop + 13) == juce::Colour (MenuLookAndFeel::accentColour), forced);
        EXPECT_GT (row->getHeight(), forced ? unforcedHeight : 30) << "the notice is a line of its own";
        unforcedHeight = row->getHeight();
    }
}

TEST_F (OverlayRenderingTest, aboutPage)
{
    const auto image = snapshotFrame ("about", true);
    EXPECT_EQ (image.getPixelAt (5, 200), juce::Colour (AboutScreen::backgroundColour)) << "margin around the text";
    EXPECT_EQ (image.getPixelAt (400, 300), juce::Colour (MenuLookAndFeel::darkFieldColour)) << "text field";

    // The first line, "velvra", is drawn in light text near the field's top-left corner.
    auto brightest = 0.0f;
    for (int x = 12; x < 60; ++x)
        for (int y = 36; y < 52; ++y)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());

    EXPECT_GT (brightest, 0.7f);
}

} // namespace
} // namespace velvra::test
