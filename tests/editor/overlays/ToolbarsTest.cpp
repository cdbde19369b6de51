// The main panel's toolbar, the menu frame with its toolbar and pages, and the about text.
#include "OverlayFixture.h"

#include "look/VelvraLookAndFeel.h"
#include "overlays/PluginToolbar.h"

namespace velvra::test
{
namespace
{

/** Remembers every path or address it is asked to open. */
struct RecordingOpener
{
    // The returned function writes into this object, so it may be called only while the object
    // exists. Returning true reports each target as opened, though nothing is.
    MenuToolbar::DocumentOpenerFunction function()
    {
        return [this] (const juce::String& target)
        {
            opened.add (target);
            return true;
        };
    }

    juce::StringArray opened;
};

// A menu frame at the editor's size, wired to the recording editor and opener, with the settings
// page showing. The editor owns the frame because its menuClosed() deletes it.
struct MenuFrameTest : OverlayFixture
{
    MenuFrameTest()
    {
        editor.frame = std::make_unique<MenuFrame> (&processor, &store);
        frame().setLookAndFeel (&look);
        frame().getToolbar().setMenuListener (&editor);
        frame().getToolbar().setDocumentOpener (opener.function());
        frame().setSize (727, 400);
        frame().showSettings();
    }

    ~MenuFrameTest() override
    {
        // The frame is already gone after the test that closes it.
        if (editor.frame != nullptr)
            editor.frame->setLookAndFeel (nullptr);
    }

    // Valid only until the editor has closed the frame; check editor.frame after that.
    MenuFrame& frame() { return *editor.frame; }
    MenuToolbar& toolbar() { return frame().getToolbar(); }

    RecordingOpener opener;
};

TEST_F (OverlayFixture, pluginToolbarPlacesTheGearAndOpensTheOverlays)
{
    // Drawn, like the rest of the main panel, in the panel's look.
    VelvraLookAndFeel panelLook;
    PluginToolbar toolbar (editor, presets);
    toolbar.setLookAndFeel (&panelLook);
    // The toolbar sits at 222 in its parent, but the button bounds below are relative to the
    // toolbar, so only 505 and 32 enter into them.
    toolbar.setBounds (222, 0, 505, 32);

    // The gear has the last 32-pixel square, inset by 3 on each side: it starts at 476 and is 26
    // wide. The preset button takes the 473 pixels before that square.
    EXPECT_EQ (toolbar.getConfigButton().getBounds(), juce::Rectangle<int> (505 - 32 + 3, 3, 26, 26));
    EXPECT_EQ (toolbar.getPresetButton().getBounds(), juce::Rectangle<int> (0, 0, 505 - 32, 32));
    EXPECT_EQ (toolbar.getPresetButton().getButtonText(), presets.getCurrentPresetName());
    EXPECT_NE (toolbar.getConfigButton().getNormalImage(), nullptr);

    click (toolbar.getConfigButton());
    click (toolbar.getPresetButton());
    EXPECT_EQ (editor.settingsMenuCalls, 1);
    EXPECT_EQ (editor.presetMenuCalls, 1);
    toolbar.setLookAndFeel (nullptr);
}

TEST_F (OverlayFixture, pluginToolbarShowsTheManagersNameAfterALoad)
{
    PluginToolbar toolbar (editor, presets);
    presets.addPresetListener (&toolbar);

    // Saving makes the new preset current and notifies the listeners, so the button changes
    // without a separate load.
    presets.saveUserPreset (roots.userPresets().getChildFile ("Warm.preset"));
    EXPECT_EQ (toolbar.getPresetButton().getButtonText(), "Warm");

    presets.loadFactoryDefaultPreset();
    EXPECT_EQ (toolbar.getPresetButton().getButtonText(), "factory default preset");

    // The name in the notification may be stale; the manager's is shown.
    toolbar.presetChanged ("stale");
    EXPECT_EQ (toolbar.getPresetButton().getButtonText(), "factory default preset");
    // The manager lives longer than this local toolbar and must not keep a pointer to it.
    presets.removePresetListener (&toolbar);
}

TEST_F (MenuFrameTest, laysOutTheToolbarAndInsetsItsIcons)
{
    EXPECT_EQ (toolbar().getBounds(), juce::Rectangle<int> (0, 0, 727, 25));
    // The page gets what the toolbar leaves: 400 - 25 = 375.
    EXPECT_EQ (frame().getCurrentPage()->getBounds(), juce::Rectangle<int> (0, 25, 727, 375));
    // Each icon has a 25-pixel square, inset by 2 on each side, which leaves 21. Close starts at
    // 704 and Help at 679.
    EXPECT_EQ (toolbar().getCloseButton().getBounds(), juce::Rectangle<int> (727 - 25 + 2, 2, 21, 21));
    EXPECT_EQ (toolbar().getHelpButton().getBounds(), juce::Rectangle<int> (727 - 50 + 2, 2, 21, 21));
    // The settings button ends at 677, where the square of the Help icon begins, not at the inset
    // icon itself.
    EXPECT_EQ (toolbar().getSettingsButton().getRight(), 727 - 50);
    EXPECT_EQ (toolbar().getAboutButton().getRight(), toolbar().getSettingsButton().getX());
    EXPECT_EQ (toolbar().getWebsiteButton().getX(), 0);
    EXPECT_LT (toolbar().getWebsiteButton().getRight(), toolbar().getAboutButton().getX());
}

TEST_F (MenuFrameTest, switchesBetweenPagesMadeOnce)
{
    auto* settings = frame().getSettingsPage();
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (frame().getCurrentPage(), settings);
    // The about page isn't made until it is first asked for.
    EXPECT_EQ (frame().getAboutPage(), nullptr);
    EXPECT_TRUE (toolbar().getSettingsButton().getToggleState());

    click (toolbar().getAboutButton());
    auto* about = frame().getAboutPage();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (frame().getCurrentPage(), about);
    EXPECT_FALSE (settings->isVisible());
    EXPECT_TRUE (toolbar().getAboutButton().getToggleState());
    EXPECT_FALSE (toolbar().getSettingsButton().getToggleState());

    // Going back and forth must hide and show the same two pages. The pointers compared below
    // would differ if a switch built a page anew.
    click (toolbar().getSettingsButton());
    click (toolbar().getAboutButton());
    click (toolbar().getSettingsButton());
    EXPECT_EQ (frame().getSettingsPage(), settings);
    EXPECT_EQ (frame().getAboutPage(), about);
    EXPECT_EQ (frame().getCurrentPage(), settings);
    EXPECT_TRUE (settings->isVisible());
    EXPECT_FALSE (about->isVisible());
    EXPECT_FALSE (toolbar().getAboutButton().getToggleState());
}

TEST_F (MenuFrameTest, closesOnlyAfterTheClickHasReturned)
{
    click (toolbar().getCloseButton());
    EXPECT_EQ (editor.menuClosedCalls, 0) << "the frame owns the button still handling its click";
    EXPECT_NE (editor.frame, nullptr);

    // The queued close runs here and the editor deletes the frame, so frame() and toolbar() can't
    // be used after this line.
    dispatchPendingMessages();
    EXPECT_EQ (editor.menuClosedCalls, 1);
    EXPECT_EQ (editor.frame, nullptr);
}

TEST_F (OverlayFixture, menuToolbarWithoutListenerIgnoresClose)
{
    MenuFrame frame (&processor, &store);
    click (frame.getToolbar().getCloseButton());
    // Gives a queued close its chance to run; with no listener set it has nobody to call and must
    // do nothing.
    dispatchPendingMessages();
    EXPECT_EQ (editor.menuClosedCalls, 0);
}

TEST_F (MenuFrameTest, helpOpensTheManualOnlyWhenItsPathExists)
{
    const auto manual = roots.sharedSettings().getChildFile ("velvra_ManualFAQ.pdf");
    EXPECT_EQ (MenuToolbar::getManualFile(), manual);

    click (toolbar().getHelpButton());
    EXPECT_TRUE (opener.opened.isEmpty()) << "no manual installed";

    // A folder of that name counts as the manual: the desktop's opener shows it.
    ASSERT_TRUE (manual.createDirectory());
    click (toolbar().getHelpButton());
    // Exactly one entry, so the click made before the manual existed added none.
    EXPECT_EQ (opener.opened, juce::StringArray (manual.getFullPathName()));
}

TEST_F (MenuFrameTest, websiteOpensTheMakersAddress)
{
    // The address goes through the same opener as the manual, so the test starts no web browser.
    click (toolbar().getWebsiteButton());
    EXPECT_EQ (opener.opened, juce::StringArray ("https://tarnwick.example"));
}

struct AboutTextCase
{
    juce::AudioProcessor::WrapperType wrapper;
    const char* formatLine;
};

struct AboutTextTest : ::testing::TestWithParam<AboutTextCase>
{
};

TEST_P (AboutTextTest, namesProductVersionFormatAndBuildTime)
{
    // Made before the processor, so the temporary folders are in place when it is built and go
    // only after it.
    TemporaryRoots roots;
    // JUCE hands this type to the next processor constructed, so it has to be set before the
    // processor is made. It is put back afterwards, or a processor made by a later test could pick
    // it up.
    juce::AudioProcessor::setTypeOfNextNewPlugin (GetParam().wrapper);
    VelvraAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    MenuLookAndFeel look;
    MenuFrame frame (&processor, &processor.getConfigStore());
    frame.setLookAndFeel (&look);
    frame.showAbout();

    const auto& box = frame.getAboutPage()->getTextBox();
    const auto compiled = juce::Time::getCompilationDate().toString (true, true);
    // The format line stays even when it is empty: the standalone case has a blank line between
    // the version and the compile date.
    EXPECT_EQ (box.getText(), "velvra\n1.1.4\n" + juce::String (GetParam().formatLine) + "\nCompiled on " + compiled + "\n\n");
    EXPECT_TRUE (box.isReadOnly());
    EXPECT_FLOAT_EQ (box.getFont().getHeight(), 15.0f);
    EXPECT_EQ (box.getFont().getTypefaceName(), look.getMenuFont (15.0f).getTypefaceName());
    frame.setLookAndFeel (nullptr);
}

// The plain VST wrapper is shown as "VST2", and the standalone program has no format name.
INSTANTIATE_TEST_SUITE_P (Formats, AboutTextTest,
                          ::testing::Values (AboutTextCase { juce::AudioProcessor::wrapperType_VST3, "VST3" },
                                             AboutTextCase { juce::AudioProcessor::wrapperType_VST, "VST2" },
                                             AboutTextCase { juce::AudioProcessor::wrapperType_AAX, "AAX" },
                                             AboutTextCase { juce::AudioProcessor::wrapperType_Standalone, "" }));

TEST (AboutScreen, hasNoFormatWithoutAProcessor)
{
    // A null processor must be accepted and give an empty name.
    EXPECT_EQ (AboutScreen::getWrapperTypeName (nullptr), "");
}

} // namespace
} // namespace velvra::test
