// The preset browser on a small preset library: columns that open and close with the
// selection, loading, the user default, saving through a stand-in dialog with every refusal
// and failure reported, an existing file replaced only when the user agrees, and the browser
// closing only once the callback that asked has returned.
#include "OverlayFixture.h"

#include <optional>

namespace velvra::test
{
namespace
{

struct PresetMenuTest : OverlayFixture
{
    PresetMenuTest()
    {
        // Factory: Bass/{A, Deep/{B, D2/D3/D4/C}}, an empty folder and a preset of its own;
        // user: one preset.
        for (const auto* path : { "Bass/A", "Bass/Deep/B", "Bass/Deep/D2/D3/D4/C", "Top" })
            writePreset (roots.factoryPresets().getChildFile (path));

        // No preset is written here, so the folder has to be made by itself.
        roots.factoryPresets().getChildFile ("Empty").createDirectory();
        writePreset (roots.userPresets().getChildFile ("Mine"));
        // Saving a preset makes it the current one, so the default is loaded again to give the
        // tests a known starting name.
        presets.loadFactoryDefaultPreset();
    }

    ~PresetMenuTest() override
    {
        // Tests that let the browser close, or delete it themselves, leave this null.
        if (editor.browser != nullptr)
            editor.browser->setLookAndFeel (nullptr);
    }

    void writePreset (const juce::File& withoutExtension)
    {
        withoutExtension.getParentDirectory().createDirectory();
        // The assertion returns from this helper only; a caller carries on after a failed write.
        ASSERT_TRUE (presets.saveUserPreset (withoutExtension));
    }

    void open()
    {
        auto dialog = std::make_unique<AnsweringSaveDialog>();
        // The pointer is taken before the dialog moves into the browser, which owns it from then
        // on. It is valid only as long as that browser lives, and a new open() replaces it.
        saveDialog = dialog.get();
        editor.browser = std::make_unique<PresetMenu> (presets, editor, std::move (dialog));
        browser().setLookAndFeel (&look);
        browser().setSize (727, 400);
    }

    PresetMenu& browser() { return *editor.browser; }
    juce::TreeView& column (int i) { return browser().getColumn (i); }

    // Lists the entries directly under the root, in display order. item() relies on the positions
    // here matching the sub-item indexes.
    static juce::StringArray names (juce::TreeView& view)
    {
        juce::StringArray result;
        auto* root = view.getRootItem();

        for (int i = 0; i < root->getNumSubItems(); ++i)
            result.add (dynamic_cast<PresetItem*> (root->getSubItem (i))->getNode()[PresetManager::nameProperty].toString());

        return result;
    }

    PresetItem& item (int columnIndex, const juce::String& name)
    {
        auto& view = column (columnIndex);
        const auto index = names (view).indexOf (name);

        // indexOf gives -1 for a missing name. A function that returns a reference can't use
        // ASSERT, so it throws, and the test fails with the name and column in the message.
        if (index < 0)
            throw std::invalid_argument ("no " + name.toStdString() + " in column " + std::to_string (columnIndex));

        return *dynamic_cast<PresetItem*> (view.getRootItem()->getSubItem (index));
    }

    // The second argument deselects the other entries of that column first, so one entry at a time
    // is selected. Selecting can replace the columns to the right, so references to their items
    // must not be kept across this call.
    void select (int columnIndex, const juce::String& name) { item (columnIndex, name).setSelected (true, true); }

    /** Double-clicks an entry through the column's own mouse handling, the whole gesture. */
    void doubleClick (int columnIndex, const juce::String& name)
    {
        auto& view = column (columnIndex);
        auto& entry = item (columnIndex, name);
        dispatchPendingMessages(); // the column makes its row components asynchronously
        auto& content = *view.getViewport()->getViewedComponent();
        // With false the position is relative to the scrolled content, which is the component that
        // receives the events below.
        const auto at = entry.getItemPosition (false).getCentre().toFloat();

        content.mouseDown (mouseAt (content, at));
        content.mouseUp (mouseAt (content, at));
        // The second press carries a click count of 2, as do the events after it.
        content.mouseDown (mouseAt (content, at, juce::ModifierKeys::leftButtonModifier, 2));
        content.mouseDoubleClick (mouseAt (content, at, juce::ModifierKeys::leftButtonModifier, 2));
        content.mouseUp (mouseAt (content, at, juce::ModifierKeys::leftButtonModifier, 2));
    }

    void answerSaveDialog (const juce::File& chosen)
    {
        ASSERT_TRUE (saveDialog->callback != nullptr);
        // The callback is taken out before it runs, so one launch can be answered only once: a
        // second answer without a new click on Save fails the assertion above. An empty file
        // stands for a cancelled dialog.
        std::exchange (saveDialog->callback, {}) (chosen);
    }

    AnsweringSaveDialog* saveDialog = nullptr;
};

TEST_F (PresetMenuTest, firstColumnListsTheTreeInTheManagersOrder)
{
    open();
    ASSERT_EQ (browser().getNumColumns(), 1);

    juce::StringArray expected;
    for (const auto& child : presets.getPresetTree())
        expected.add (child[PresetManager::nameProperty]);

    EXPECT_EQ (names (column (0)), expected);
    // These fixed values keep the comparison above from passing on two lists that are wrong in the
    // same way. The five entries are the factory default, Bass, Empty, Top and the user presets.
    EXPECT_EQ (expected[0], "factory default preset");
    EXPECT_EQ (expected[expected.size() - 1], "User presets");
    EXPECT_EQ (expected.size(), 5);
    EXPECT_EQ (browser().getTitleLabel().getText(), "factory default preset");
}

TEST_F (PresetMenuTest, foldersOpenColumnsThatDeeperSelectionsReplace)
{
    open();

    struct Step
    {
        int column;
        const char* select;
        std::vector<juce::StringArray> expectedColumns; // beyond the first
    };

    // The steps run on one browser, each from the columns the last one left. Bass opens a second
    // column with Deep and A; Deep adds a third with D2 and B; choosing A in the second column
    // then takes the third away. Folders are listed before presets.
    const Step steps[] = {
        { 0, "Bass", { { "Deep", "A" } } },
        { 1, "Deep", { { "Deep", "A" }, { "D2", "B" } } },
        { 1, "A", { { "Deep", "A" } } },               // a preset closes what the folder opened
        { 0, "Empty", {} },                             // an empty folder opens nothing
        { 0, "User presets", { { "Mine" } } },
        { 0, "Top", {} },
    };

    for (const auto& step : steps)
    {
        select (step.column, step.select);
        // The first column is there throughout, hence the 1. The assertion also stops the loop
        // below from asking for a column that doesn't exist.
        ASSERT_EQ (browser().getNumColumns(), (int) step.expectedColumns.size() + 1) << "after " << step.select;

        for (size_t i = 0; i < step.expectedColumns.size(); ++i)
            EXPECT_EQ (names (column ((int) i + 1)).joinIntoString ("|"), step.expectedColumns[i].joinIntoString ("|"))
                << "after " << step.select;
    }

    // Deselecting the only selected folder removes its column; an entry's own open/close box
    // shows nothing beneath it.
    select (0, "Bass");
    item (0, "Bass").setSelected (false, false);
    EXPECT_EQ (browser().getNumColumns(), 1);
    item (0, "Bass").setOpen (true);
    EXPECT_EQ (item (0, "Bass").getNumSubItems(), 0);
}

TEST_F (PresetMenuTest, columnsAreAtLeastASixthWideAndTheRowScrollsToTheNewest)
{
    open();
    select (0, "Bass");
    select (1, "Deep");

    // Three columns are open here, and 727 / 6 is 121 in whole pixels.
    for (int i = 0; i < browser().getNumColumns(); ++i)
        EXPECT_GE (column (i).getWidth(), 727 / 6);

    EXPECT_LT (browser().getShadowArea().getWidth(), 727);

    select (2, "D2");
    select (3, "D3");
    // Now six columns are open, which at 121 pixels or more need at least 726, more than the
    // viewport has.
    select (4, "D4");
    auto& viewport = browser().getViewport();
    ASSERT_GT (viewport.getViewedComponent()->getWidth(), viewport.getWidth());
    // The furthest position to the right is the content width less the visible width: 900 of
    // content in a view of 600 would give 300.
    EXPECT_EQ (viewport.getViewPositionX(), viewport.getViewedComponent()->getWidth() - viewport.getViewWidth());
    // The columns now run past the edge, and the area stops at the browser's own width.
    EXPECT_EQ (browser().getShadowArea().getWidth(), 727);
}

TEST_F (PresetMenuTest, loadSelectedLoadsTheLastColumnsSelectionAndStaysOpen)
{
    open();
    // Opens the Bass column with nothing selected in it. Load looks at the last column only, so
    // the folder selected in the first one doesn't count.
    select (0, "Bass");
    click (browser().getLoadButton());
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset") << "nothing selected in the last column";

    select (1, "A");
    click (browser().getLoadButton());
    // A close would be queued, not immediate, so the queue is emptied before the zero count means
    // anything.
    dispatchPendingMessages();
    EXPECT_EQ (presets.getCurrentPresetName(), "A");
    EXPECT_EQ (editor.closePresetMenuCalls, 0);
}

TEST_F (PresetMenuTest, doubleClickLoadsAndClosesOnceTheClickHasReturned)
{
    // Top is a preset and gets loaded. Bass is a folder, so the current preset stays as it was,
    // yet the browser closes all the same.
    for (const auto& [entry, loadedName] : { std::pair { "Top", "Top" }, { "Bass", "factory default preset" } })
    {
        // Each round needs its own start: the last one left another preset loaded, a count of 1
        // and no browser.
        presets.loadFactoryDefaultPreset();
        editor.closePresetMenuCalls = 0;
        open();

        doubleClick (0, entry);
        EXPECT_EQ (presets.getCurrentPresetName(), loadedName) << entry;
        EXPECT_EQ (editor.closePresetMenuCalls, 0) << "the double-clicked row is still handling its click";
        ASSERT_NE (editor.browser, nullptr);

        dispatchPendingMessages();
        EXPECT_EQ (editor.closePresetMenuCalls, 1) << entry;
        EXPECT_EQ (editor.browser, nullptr);
    }
}

TEST_F (PresetMenuTest, closeButtonClosesOnceAfterItsClick)
{
    open();
    click (browser().getCloseButton());
    // Both clicks come before the queue runs, and they must still end in a single close; a second
    // one would reach a browser that is already gone.
    click (browser().getCloseButton());
    EXPECT_EQ (editor.closePresetMenuCalls, 0);

    dispatchPendingMessages();
    EXPECT_EQ (editor.closePresetMenuCalls, 1);
    EXPECT_EQ (editor.browser, nullptr);
}

TEST_F (PresetMenuTest, setAsDefaultListsTheUserDefaultFirst)
{
    open();
    // The browser doesn't hear of preset changes in these tests unless it is registered here.
    presets.addPresetListener (&browser());
    click (browser().getDefaultButton());

    EXPECT_EQ (browser().getTitleLabel().getText(), "user default preset");
    EXPECT_EQ (names (column (0))[0], "user default preset");
    EXPECT_EQ (names (column (0))[1], "factory default preset");
    EXPECT_EQ (browser().getMessage(), "");
    // The manager outlives the browser, so it must not keep a pointer to it.
    presets.removePresetListener (&browser());
}

TEST_F (PresetMenuTest, saveAsksForAFileInTheUserFolderAndListsTheSavedPreset)
{
    open();
    presets.addPresetListener (&browser());
    // This click only records what the dialog was asked for. Its callback is never answered and is
    // replaced by the next launch in the loop.
    click (browser().getSaveButton());
    EXPECT_EQ (saveDialog->startFolder, roots.userPresets());
    EXPECT_EQ (saveDialog->filePattern, "*.preset");

    // One name lacks the extension and one has it; both must end with exactly one, as in "New
    // Tone.preset" and "Bright.preset".
    for (const auto* chosen : { "New Tone", "Bright.preset" })
    {
        click (browser().getSaveButton());
        const auto file = roots.userPresets().getChildFile (chosen);
        answerSaveDialog (file);
        const auto name = file.getFileNameWithoutExtension();

        EXPECT_TRUE (roots.userPresets().getChildFile (name + ".preset").existsAsFile()) << chosen;
        EXPECT_EQ (browser().getTitleLabel().getText(), name);
        EXPECT_EQ (browser().getMessage(), "");
        // In the second round the user column was open before the save, so this shows that saving
        // rebuilds the list and closes the later columns.
        ASSERT_EQ (browser().getNumColumns(), 1);
        select (0, "User presets");
        EXPECT_TRUE (names (column (1)).contains (name)) << chosen;
    }

    presets.removePresetListener (&browser());
}

TEST_F (PresetMenuTest, aCancelledDialogSavesNothingButRescans)
{
    open();
    select (0, "Bass");
    click (browser().getSaveButton());
    // Added behind the browser's back while the dialog is open, so only a rescan can bring it into
    // the list.
    writePreset (roots.factoryPresets().getChildFile ("Added"));
    presets.loadFactoryDefaultPreset();

    answerSaveDialog ({});
    EXPECT_EQ (browser().getNumColumns(), 1);
    EXPECT_TRUE (names (column (0)).contains ("Added"));
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset");
    EXPECT_EQ (browser().getMessage(), "");
    // The one file is Mine, written by the constructor.
    EXPECT_EQ (roots.userPresets().findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (PresetMenuTest, refusedAndFailedSavesSayWhyAndKeepTheFiles)
{
    const auto keep = roots.userPresets().getChildFile ("Keep.preset");
    writePreset (keep);
    const auto kept = keep.loadFileAsString();
    keep.setReadOnly (true);
    presets.loadFactoryDefaultPreset();

    struct Case
    {
        juce::File chosen;
        juce::String message;
    };

    // In order: the folder itself, a name that is nothing but the extension, a blank name, a
    // read-only file typed with and without its extension, and a name too long to write. The bare
    // "Keep" must be refused straight away, with no question about replacing it, since no answer
    // is ever given here.
    const Case cases[] = {
        { roots.userPresets(), "\"Presets\" is a folder; nothing was saved." },
        { roots.userPresets().getChildFile (".preset"), "A preset needs a name before \".preset\"; nothing was saved." },
        { roots.userPresets().getChildFile ("  "), "A preset needs a name before \".preset\"; nothing was saved." },
        { keep, "\"Keep.preset\" is read-only and was not saved." },
        { roots.userPresets().getChildFile ("Keep"), "\"Keep.preset\" is read-only and was not saved." },
        // No file system takes a name this long, not even for root.
        { roots.userPresets().getChildFile (juce::String::repeatedString ("x", 300)),
          "\"" + juce::String::repeatedString ("x", 300) + ".preset\" could not be written and was not saved." },
    };

    open();

    for (const auto& c : cases)
    {
        click (browser().getSaveButton());
        answerSaveDialog (c.chosen);
        EXPECT_EQ (browser().getMessage(), c.message) << c.chosen.getFullPathName();
        EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset");
        EXPECT_EQ (browser().getNumColumns(), 1);
    }

    EXPECT_EQ (keep.loadFileAsString(), kept);
    // Mine and Keep, and nothing left over from the failed attempts.
    EXPECT_EQ (roots.userPresets().findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 2);

    // A save that works clears the message.
    click (browser().getSaveButton());
    answerSaveDialog (roots.userPresets().getChildFile ("Fine"));
    EXPECT_EQ (browser().getMessage(), "");
    // Some systems refuse to delete a read-only file, which would get in the way of clearing the
    // temporary folder.
    keep.setReadOnly (false);
}

TEST_F (PresetMenuTest, aBareNameOfAnExistingPresetIsSavedOnlyOnceTheUserAgrees)
{
    const auto keep = roots.userPresets().getChildFile ("Keep.preset");
    ASSERT_TRUE (keep.replaceWithText ("<kept/>"));
    open();

    struct Case
    {
        const char* typed;
        std::optional<bool> answer; // none: no question is asked
        bool replaced;
    };
    // The dialog itself asks about a name typed with its extension.
    const Case cases[] = { { "Keep", false, false }, { "Keep", true, true }, { "Keep.preset", std::nullopt, true },
                           { "Fresh", std::nullopt, true } };

    for (const auto& c : cases)
    {
        // The marker is no real preset, so any save over it changes the text. It is put back each
        // round because an earlier case may have replaced it.
        ASSERT_TRUE (keep.replaceWithText ("<kept/>"));
        presets.loadFactoryDefaultPreset();
        saveDialog->askedAbout.clear();
        click (browser().getSaveButton());
        answerSaveDialog (roots.userPresets().getChildFile (c.typed));
        // "Keep" and "Keep.preset" both become the keep file, while "Fresh" becomes a file that
        // doesn't exist yet.
        const auto written = PresetManager::withPresetExtension (roots.userPresets().getChildFile (c.typed));

        if (c.answer)
        {
            // One question, about the name with its extension added and not the name as typed.
            ASSERT_EQ (saveDialog->askedAbout, juce::Array<juce::File> { keep }) << c.typed;
            EXPECT_EQ (keep.loadFileAsString(), "<kept/>") << "nothing is written before the answer";
            std::exchange (saveDialog->answer, {}) (*c.answer);
        }
        else
        {
            EXPECT_TRUE (saveDialog->askedAbout.isEmpty()) << c.typed;
        }

        // For keep, replaced means the marker is gone; for a new name it means the file now
        // exists.
        EXPECT_EQ (written == keep ? keep.loadFileAsString() != "<kept/>" : written.existsAsFile(), c.replaced) << c.typed;
        EXPECT_EQ (presets.getCurrentPresetName(), c.replaced ? written.getFileNameWithoutExtension() : "factory default preset");
        EXPECT_EQ (browser().getMessage(), "");
        EXPECT_EQ (browser().getNumColumns(), 1);
    }

    // An answer that comes after the browser went changes nothing.
    ASSERT_TRUE (keep.replaceWithText ("<kept/>"));
    click (browser().getSaveButton());
    answerSaveDialog (roots.userPresets().getChildFile ("Keep"));
    // The answer is held by the dialog, and the dialog by the browser, so it has to be moved out
    // before the browser is deleted.
    auto late = std::exchange (saveDialog->answer, {});
    browser().setLookAndFeel (nullptr);
    editor.browser.reset();
    late (true);
    EXPECT_EQ (keep.loadFileAsString(), "<kept/>");
}

TEST_F (PresetMenuTest, aUserDefaultThatCannotBeStoredIsReported)
{
    open();
    // A folder where the settings file was: no save can replace it.
    const auto config = store.getConfigFile();
    ASSERT_TRUE (config.deleteFile());
    ASSERT_TRUE (config.createDirectory());

    click (browser().getDefaultButton());
    EXPECT_EQ (browser().getMessage(), "The user default preset was not saved: the settings file could not be written.");
    // After the failed write no user default is listed, and the factory one is still first.
    EXPECT_EQ (names (column (0))[0], "factory default preset");
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset");
}

TEST_F (PresetMenuTest, aDialogAnsweredAfterTheBrowserWentDoesNothing)
{
    open();
    click (browser().getSaveButton());
    // Moved out first, because deleting the browser deletes the dialog that holds the callback.
    auto callback = std::exchange (saveDialog->callback, {});
    browser().setLookAndFeel (nullptr);
    editor.browser.reset();

    callback (roots.userPresets().getChildFile ("Late"));
    EXPECT_FALSE (roots.userPresets().getChildFile ("Late.preset").exists());
}

TEST_F (PresetMenuTest, titleFollowsPresetChanged)
{
    open();
    // No preset has this name: the title shows the text of the notification without looking it up.
    browser().presetChanged ("Somewhere else");
    EXPECT_EQ (browser().getTitleLabel().getText(), "Somewhere else");
}

} // namespace
} // namespace velvra::test
