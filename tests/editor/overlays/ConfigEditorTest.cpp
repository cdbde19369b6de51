// The settings page: the no-OpenGL toggle writes its option only when a click moves the tick,
// and a forced toggle stays ticked and writes nothing.
#include "OverlayFixture.h"

namespace velvra::test
{
namespace
{

// Drives the toggle in the page's first row with made-up pointer events and checks both its tick
// and the settings file. openPage deletes that file once the page is built, so from then on
// written() tells whether the page wrote anything. Whatever a test stores or forces has to be in
// place before openPage. The value itself is read back through a second store.
struct ConfigEditorTest : OverlayFixture
{
    /** Builds the page, then removes the settings file, so any later write shows as a file. */
    void openPage()
    {
        page = std::make_unique<ConfigEditor> (store);
        page->setLookAndFeel (&look);
        page->setSize (300, 200);
        ASSERT_TRUE (store.getConfigFile().deleteFile());
    }

    ~ConfigEditorTest() override
    {
        // Null when a test ends before openPage has built the page.
        if (page != nullptr)
            page->setLookAndFeel (nullptr);
    }

    NoOpenGlOptionComponent& row() { return dynamic_cast<NoOpenGlOptionComponent&> (*page->getRows()[0]); }
    juce::ToggleButton& toggle() { return row().getToggle(); }
    // Button makes mouseUp protected, so the call goes through Component, where it is public.
    void releasePointer() { static_cast<juce::Component&> (toggle()).mouseUp (mouseAt (toggle(), { 10.0f, 10.0f })); }
    bool written() const { return store.getConfigFile().existsAsFile(); }
    // A new store on the same folders, so the answer can't come from the memory of the store the
    // page uses.
    juce::String storedOption() const { return ConfigStore (roots.get()).getProperty ("NoOpenGLOption").toString(); }
    void forceSoftwareRendering() const { ASSERT_TRUE (roots.sharedSettings().getChildFile ("disableOpenGL.xml").create()); }

    std::unique_ptr<ConfigEditor> page;
};

/** Pointer gestures that change the button's state without clicking it. */
const std::pair<const char*, std::function<void (juce::Component&)>> gesturesWithoutClick[] = {
    { "hover", [] (juce::Component& c)
      {
          const auto e = mouseAt (c, { 10.0f, 10.0f });
          c.mouseEnter (e);
          c.mouseMove (e);
          c.mouseExit (e);
      } },
    { "press without release", [] (juce::Component& c)
      {
          const auto e = mouseAt (c, { 10.0f, 10.0f });
          c.mouseEnter (e);
          c.mouseDown (e);
      } },
    { "drag", [] (juce::Component& c)
      {
          // Sends no press of its own: it runs straight after the press above, which is still
          // unreleased.
          c.mouseDrag (mouseAt (c, { 20.0f, 10.0f }));
          c.mouseDrag (mouseAt (c, { 40.0f, 12.0f }));
      } },
};

TEST_F (ConfigEditorTest, aClickWritesTheTickOnceAndPointerMovesWriteNothing)
{
    openPage();
    EXPECT_FALSE (row().isForced());
    EXPECT_FALSE (toggle().getToggleState());
    EXPECT_EQ (toggle().getName(), "NoOpenGLOptionButton");
    EXPECT_EQ (toggle().getButtonText(), NoOpenGlOptionComponent::optionText);

    for (const auto& [gesture, perform] : gesturesWithoutClick)
    {
        perform (toggle());
        EXPECT_FALSE (written()) << gesture;
    }

    // The release of that press is a click; start again from no file.
    releasePointer();
    store.getConfigFile().deleteFile();

    for (const auto& [expectedTick, expectedText] : { std::pair { true, "1" }, { false, "0" } })
    {
        click (toggle());
        EXPECT_EQ (toggle().getToggleState(), expectedTick);
        EXPECT_EQ (storedOption(), expectedText);
    }
}

TEST_F (ConfigEditorTest, showsTheStoredChoiceTicked)
{
    // Stored before the page is built; openPage then deletes the file, so the tick has to come
    // from what the page read while it was being made.
    NoOpenGlOption (store).setValue (true);
    openPage();
    EXPECT_TRUE (toggle().getToggleState());
}

TEST_F (ConfigEditorTest, forcedToggleStaysTickedAndWritesNothing)
{
    forceSoftwareRendering();
    openPage();
    EXPECT_TRUE (row().isForced());
    EXPECT_TRUE (toggle().getToggleState());
    EXPECT_EQ (toggle().getButtonText(), NoOpenGlOptionComponent::optionText + NoOpenGlOptionComponent::forcedNotice);
    EXPECT_TRUE (toggle().getButtonText().endsWith ("\nOPENGL HAS BEEN FORCE DISABLED WITH INSTALLER"));

    for (const auto& [gesture, perform] : gesturesWithoutClick)
        perform (toggle());

    releasePointer();
    click (toggle());
    click (toggle());
    // Two clicks bring an ordinary toggle back to where it was, so the tick alone proves little;
    // the missing file shows that neither click wrote.
    EXPECT_TRUE (toggle().getToggleState());
    EXPECT_FALSE (written());
}

TEST_F (ConfigEditorTest, laysTheRowOutBelowTheMarginAtItsTextHeight)
{
    openPage();

    juce::AttributedString text;
    text.setText (toggle().getButtonText());
    text.setFont (juce::Font (14.0f));
    text.setWordWrap (juce::AttributedString::byWord);
    juce::TextLayout layout;
    // The 300-pixel page less 10 on each side gives a row of 280, and 32 of those are kept from
    // the text, which leaves 248.
    layout.createLayout (text, 300.0f - 20.0f - 32.0f);

    // The fraction of the text height is dropped before 16 is added: 50.4 would give a row of 66.
    EXPECT_EQ (row().getBounds(), juce::Rectangle<int> (10, 10, 280, (int) layout.getHeight() + 16));
    EXPECT_EQ (toggle().getBounds(), row().getLocalBounds());
    EXPECT_GT (layout.getNumLines(), 2) << "the text wraps at 248 pixels";
}

} // namespace
} // namespace velvra::test
