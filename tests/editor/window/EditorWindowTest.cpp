// The editor window: its three states and what each move between them deletes, what closing the
// editor deletes and in which order, the OpenGL choice, the first-run manual, the tooltip window
// and the preset names that reach it from other threads.
#include "EditorWindowFixture.h"

#include "overlays/ConfigEditor.h"

#include "../../WaitFor.h"

#include <functional>
#include <thread>

namespace velvra::test
{
namespace
{

// Short lists of moves are run on an editor, and what it then holds is compared with the expected
// state. Since an overlay can't be asked anything once deleted, SafePointers and a component
// listener report its end instead. Work posted to the message thread runs only when a test calls
// dispatchPendingMessages, which lets a test delete the editor before delivering what is still
// queued. The rows of a table share one processor and its settings folder, so options, files and
// preset names carry over from row to row. openEditor builds the new editor before the assignment
// destroys the previous one, so the two overlap briefly.
enum class WindowState
{
    panel,
    browser,
    menu
};

const char* nameOf (WindowState s) { return s == WindowState::panel ? "panel" : s == WindowState::browser ? "browser" : "menu"; }

using EditorMove = std::function<void (VelvraAudioProcessorEditor&)>;

const EditorMove showBrowser = [] (VelvraAudioProcessorEditor& e) { e.showPresetMenu(); };
const EditorMove closeBrowser = [] (VelvraAudioProcessorEditor& e) { e.closePresetMenu(); };
const EditorMove showMenu = [] (VelvraAudioProcessorEditor& e) { e.showSettingsMenu(); };
// Calls the editor's callback directly instead of clicking the frame's close button, so the move
// has taken effect when it returns and the state can be checked without dispatching messages.
const EditorMove closeMenu = [] (VelvraAudioProcessorEditor& e) { e.menuClosed(); };

// One row: the moves run in order on a newly opened editor, and an empty list checks the state
// right after construction.
struct StateCase
{
    const char* name;
    std::vector<EditorMove> moves;
    WindowState expected;
    // Whether every browser opened along the way but the last has been deleted.
    bool earlierBrowsersDeleted = true;
};

const StateCase stateCases[] = {
    { "construction", {}, WindowState::panel },
    { "browser", { showBrowser }, WindowState::browser },
    { "browser twice replaces the first", { showBrowser, showBrowser }, WindowState::browser },
    { "browser closed", { showBrowser, closeBrowser }, WindowState::panel },
    { "browser closed twice", { showBrowser, closeBrowser, closeBrowser }, WindowState::panel },
    { "menu", { showMenu }, WindowState::menu },
    { "menu over a browser deletes it", { showBrowser, showMenu }, WindowState::menu },
    { "menu closed shows the panel, not the browser", { showBrowser, showMenu, closeMenu }, WindowState::panel },
    { "menu twice", { showMenu, showMenu }, WindowState::menu },
};

struct EditorWindowTest : EditorWindowFixture
{
    // Works out the state from which overlays exist and, on the way, checks visibility, bounds and
    // stacking, so a call can record failures as well as return a value. The menu frame is asked
    // for first because it is the one overlay that hides the panel. The argument must be the
    // fixture's current editor, since panel() reads from that one.
    WindowState stateOf (VelvraAudioProcessorEditor& e)
    {
        const auto whole = e.getLocalBounds();
        if (auto* frame = e.getMenuFrame())
        {
            EXPECT_FALSE (panel().isVisible()) << "the panel is hidden under the menu frame";
            EXPECT_EQ (frame->getBounds(), whole);
            EXPECT_TRUE (frame->isVisible());
            return WindowState::menu;
        }

        EXPECT_TRUE (panel().isVisible());
        EXPECT_EQ (panel().getBounds(), whole);
        if (auto* browser = e.getPresetBrowser())
        {
            EXPECT_EQ (browser->getBounds(), whole);
            // JUCE paints children in index order, so the higher index lies in front.
            EXPECT_GT (e.getIndexOfChildComponent (browser), e.getIndexOfChildComponent (&panel())) << "the browser lies over the panel";
            return WindowState::browser;
        }
        return WindowState::panel;
    }
};

TEST_F (EditorWindowTest, StatesFollowTheirMoves)
{
    for (const auto& c : stateCases)
    {
        SCOPED_TRACE (c.name);
        auto& e = openEditor();
        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 727, 400));

        // A SafePointer turns null when its component is deleted, so these can still be asked
        // after a browser has gone.
        std::vector<juce::Component::SafePointer<juce::Component>> browsers;
        for (const auto& move : c.moves)
        {
            move (e);
            // Notes a browser only when it differs from the last one noted: two showBrowser moves
            // give two entries, while a move that keeps the browser adds none. A deleted browser
            // reads as null here, so its replacement counts as new even if it is allocated at the
            // same address.
            if (e.getPresetBrowser() != nullptr && (browsers.empty() || browsers.back() != e.getPresetBrowser()))
                browsers.emplace_back (e.getPresetBrowser());
        }

        // One side is a std::string so that the text is compared; two plain char pointers would be
        // compared by address.
        EXPECT_EQ (nameOf (stateOf (e)), std::string (nameOf (c.expected)));
        // Leaves out the last browser, which may rightly still be open. Writing i + 1 < size()
        // also copes with an empty list, where size() - 1 would wrap round to a huge number.
        for (size_t i = 0; i + 1 < browsers.size(); ++i)
            EXPECT_EQ (browsers[i].getComponent(), nullptr) << "browser " << i << " replaced but still there";
        if (c.expected != WindowState::browser && ! browsers.empty())
            EXPECT_EQ (browsers.back().getComponent(), nullptr) << "the browser left behind";
    }
}

/** Notes, for each overlay being deleted, whether the panel and its look still exist then. */
struct DeletionWatch : juce::ComponentListener
{
    // The listener is never removed, so the watch must outlive the overlays it is added to.
    void watch (juce::Component& overlay, juce::Component& panelToWatch)
    {
        panel = &panelToWatch;
        overlay.addComponentListener (this);
    }

    // JUCE calls this from the destructor of the Component base, when the overlay's derived part
    // is already gone, so only functions of Component itself may be used on it. Each flag is
    // combined with its old value: once false it stays false, whichever overlay caused it.
    void componentBeingDeleted (juce::Component& overlay) override
    {
        ++deleted;
        panelAlive = panelAlive && panel != nullptr;
        // Components hold their look weakly. Had the menu's look been deleted first,
        // getLookAndFeel would fall back to a parent's or the default one, and unless that too is
        // a MenuLookAndFeel the cast gives null.
        menuLookAlive = menuLookAlive && dynamic_cast<MenuLookAndFeel*> (&overlay.getLookAndFeel()) != nullptr;
        mainLookAlive = mainLookAlive && panel != nullptr && dynamic_cast<VelvraLookAndFeel*> (&panel->getLookAndFeel()) != nullptr;
    }

    juce::Component::SafePointer<juce::Component> panel;
    int deleted = 0;
    bool panelAlive = true, menuLookAlive = true, mainLookAlive = true;
};

TEST_F (EditorWindowTest, ClosingTheEditorInEveryStateDeletesTheOverlaysFirst)
{
    const std::pair<const char*, std::vector<EditorMove>> states[] = {
        { "panel", {} }, { "browser", { showBrowser } }, { "menu", { showMenu } }, { "browser over the menu", { showMenu, showBrowser } }
    };

    for (const auto& [name, moves] : states)
    {
        SCOPED_TRACE (name);
        auto& e = openEditor();
        for (const auto& move : moves)
            move (e);

        DeletionWatch watch;
        int overlays = 0;
        // Both pointers are cast to the common base so that the list has a single element type.
        // Either may be null; with the bare panel none is watched and the expected number of
        // deletions is 0.
        for (juce::Component* overlay : { (juce::Component*) e.getPresetBrowser(), (juce::Component*) e.getMenuFrame() })
            if (overlay != nullptr)
            {
                watch.watch (*overlay, panel());
                ++overlays;
            }

        // The watch is still in scope here, as the listener calls made during this deletion
        // require.
        editor.reset();
        EXPECT_EQ (watch.deleted, overlays);
        EXPECT_TRUE (watch.panelAlive);
        EXPECT_TRUE (watch.menuLookAlive);
        EXPECT_TRUE (watch.mainLookAlive);
    }
}

TEST_F (EditorWindowTest, ClosingTheEditorWithACloseADialogOrAPresetNamePendingTouchesNothingLater)
{
    const std::pair<const char*, std::function<void (VelvraAudioProcessorEditor&)>> pending[] = {
        { "browser's close button", [] (VelvraAudioProcessorEditor& e)
          {
              e.showPresetMenu();
              e.getPresetBrowser()->getCloseButton().triggerClick();
              dispatchPendingMessages(); // the click itself, which defers the close
          } },
        { "menu frame's close button", [] (VelvraAudioProcessorEditor& e)
          {
              e.showSettingsMenu();
              e.getMenuFrame()->getToolbar().getCloseButton().triggerClick();
              dispatchPendingMessages();
          } },
        { "a save dialog open", [] (VelvraAudioProcessorEditor& e)
          {
              e.showPresetMenu();
              // The dialog is recognised by the count of desktop windows, so the count is taken
              // before the click.
              const auto windows = juce::Desktop::getInstance().getNumComponents();
              e.getPresetBrowser()->getSaveButton().triggerClick();
              dispatchPendingMessages();
              EXPECT_GT (juce::Desktop::getInstance().getNumComponents(), windows) << "the dialog's window";
          } },
        { "a preset name from another thread", [this] (VelvraAudioProcessorEditor&)
          {
              // The join means the name has been set before the editor is deleted, but no messages
              // are dispatched in between.
              std::thread ([this] { processor.getPresetManager().setCurrentPresetName ("from elsewhere"); }).join();
          } },
    };

    // Whatever is still queued when the editor goes is delivered by the dispatch after the reset.
    // Nothing is asserted there: a callback that reached into the deleted editor would show as a
    // crash or a sanitizer report.
    for (const auto& [name, makePending] : pending)
    {
        SCOPED_TRACE (name);
        makePending (openEditor());
        editor.reset();
        dispatchPendingMessages();
    }

    // A fresh editor still hears and shows the names.
    openEditor();
    std::thread ([this] { processor.getPresetManager().setCurrentPresetName ("after them"); }).join();
    dispatchPendingMessages();
    EXPECT_EQ (panel().getToolbar().getPresetButton().getButtonText(), "after them");
}

// The close button belongs to the overlay it closes, so deleting the overlay inside the click
// would destroy the button while its own callback is running.
TEST_F (EditorWindowTest, ADeferredCloseDeletesItsOverlayOnceItsCallbackHasReturned)
{
    auto& e = openEditor();
    e.showPresetMenu();
    e.getPresetBrowser()->getCloseButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (e.getPresetBrowser(), nullptr);

    e.showSettingsMenu();
    e.getMenuFrame()->getToolbar().getCloseButton().triggerClick();
    dispatchPendingMessages();
    EXPECT_EQ (e.getMenuFrame(), nullptr);
    EXPECT_TRUE (panel().isVisible());
}

TEST_F (EditorWindowTest, PresetNamesReachTheToolbarAndTheOpenBrowser)
{
    auto& e = openEditor();
    e.showPresetMenu();

    // Restoring the host's state announces its preset name, here from a thread of the host's.
    juce::MemoryBlock chunk;
    processor.getPresetManager().setCurrentPresetName ("restored");
    processor.getStateInformation (chunk);
    // Moves the name away from the saved one; otherwise "restored" would already be showing and
    // the test would pass without the restore doing anything.
    processor.getPresetManager().setCurrentPresetName ("other");
    std::thread ([&] { processor.setStateInformation (chunk.getData(), (int) chunk.getSize()); }).join();
    dispatchPendingMessages();

    EXPECT_EQ (panel().getToolbar().getPresetButton().getButtonText(), "restored");
    EXPECT_EQ (e.getPresetBrowser()->getTitleLabel().getText(), "restored");
}

// The context attaches once the OpenGL driver has loaded on a thread of its own.
bool waitForOpenGl (VelvraAudioProcessorEditor& e)
{
    // This thread is the message thread, so the wait has to dispatch messages itself between
    // polls.
    return waitFor ([&] { return e.getOpenGlContext().getTargetComponent() == &e; },
                    [] {
                        dispatchPendingMessages();
                        juce::Thread::sleep (1);
                    });
}

struct OpenGlCase
{
    const char* name;
    bool markerFile;
    bool noOpenGlOption;
    bool attached;
};

// Attached is true only where both other columns are false: either switch is enough to keep OpenGL
// off.
const OpenGlCase openGlCases[] = {
    { "neither option", false, false, true },
    { "the user's option", false, true, false },
    { "the marker file, although the user's option is off", true, false, false },
    { "both", true, true, false },
};

TEST_F (EditorWindowTest, OpenGlIsAttachedUnlessAnOptionSaysOtherwise)
{
    for (const auto& c : openGlCases)
    {
        SCOPED_TRACE (c.name);
        // The rows share one folder and one store, so each clears the marker and writes the option
        // even when it is false. Otherwise the marker of the third row would linger. Both are in
        // place before the editor opens.
        markerFile().deleteFile();
        if (c.markerFile)
            ASSERT_TRUE (markerFile().create());
        NoOpenGlOption (processor.getConfigStore()).setValue (c.noOpenGlOption);

        auto& e = openEditor();
        if (c.attached)
            EXPECT_TRUE (waitForOpenGl (e));
        else
            EXPECT_EQ (e.getOpenGlContext().getTargetComponent(), nullptr);
    }
}

TEST_F (EditorWindowTest, TickingNoOpenGlOnTheSettingsPageDetachesWhenTheFrameCloses)
{
    auto& e = openEditor();
    ASSERT_TRUE (waitForOpenGl (e));

    e.showSettingsMenu();
    auto* page = e.getMenuFrame()->getSettingsPage();
    ASSERT_NE (page, nullptr);
    // The cast is to a reference, so it throws if the page's first row is some other option;
    // moving that row means changing the index here.
    auto& toggle = dynamic_cast<NoOpenGlOptionComponent&> (*page->getRows()[0]).getToggle();
    toggle.triggerClick();
    dispatchPendingMessages();
    // storedOption reads through a new ConfigStore, so this shows that the click reached the
    // settings file while the frame was still open.
    ASSERT_EQ (storedOption ("NoOpenGLOption").toString(), "1");

    EXPECT_EQ (e.getOpenGlContext().getTargetComponent(), &e) << "nothing changes while the frame is open";
    e.menuClosed();
    EXPECT_EQ (e.getOpenGlContext().getTargetComponent(), nullptr);
}

TEST_F (EditorWindowTest, TheManualOpensOnceOnTheFirstShowingOfAMachine)
{
    for (const bool manualThere : { true, false })
    {
        SCOPED_TRACE (manualThere ? "manual there" : "no manual");
        // Missing at first (a fresh settings file); false for the second round.
        if (! manualThere)
            HelpOpenedOption (processor.getConfigStore()).setValue (false);
        // The first round leaves a manual behind, created for its later editor, so the second must
        // delete it to start without one.
        manualFile().deleteFile();
        if (manualThere)
            ASSERT_TRUE (manualFile().create());
        opened.clear();

        openEditor();
        EXPECT_EQ (opened, manualThere ? juce::StringArray (manualFile().getFullPathName()) : juce::StringArray());
        EXPECT_TRUE ((bool) storedOption ("HelpOpenedOption")) << "stored whether or not the file was there";

        // A later editor never opens it, even when the file has appeared since.
        ASSERT_TRUE (manualFile().create());
        opened.clear();
        openEditor();
        editor->resized();
        EXPECT_TRUE (opened.isEmpty());
    }
}

TEST_F (EditorWindowTest, OneTooltipWindowInThePanelsLook)
{
    auto& e = openEditor();
    auto& tips = e.getTooltipWindow();
    EXPECT_EQ (tips.getParentComponent(), &e);
    EXPECT_NE (dynamic_cast<VelvraLookAndFeel*> (&tips.getLookAndFeel()), nullptr);
}

TEST_F (EditorWindowTest, CreateEditorGivesThisEditor)
{
    // This editor is not made by openEditor and so lacks the recording opener; the option is set
    // first to keep the manual from being opened for real.
    HelpOpenedOption (processor.getConfigStore()).setValue (true);
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    EXPECT_NE (dynamic_cast<VelvraAudioProcessorEditor*> (created.get()), nullptr);
    EXPECT_TRUE (processor.hasEditor());
}

} // namespace
} // namespace velvra::test
