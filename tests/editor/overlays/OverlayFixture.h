// Shared pieces of the overlay tests: an editor window stand-in that records what the overlays
// ask of it and deletes them the way the editor does, pointer events, and a processor with the
// menu look.
#pragma once

#include "../EditorFixture.h"

#include "look/MenuLookAndFeel.h"
#include "overlays/EditorWindowActions.h"
#include "overlays/MenuFrame.h"
#include "overlays/PresetMenu.h"

namespace velvra::test
{

/** Counts the calls and, like the editor, deletes an overlay when asked to close it. */
struct RecordingEditor : EditorWindowActions, MenuListener
{
    void showSettingsMenu() override { ++settingsMenuCalls; }
    void showPresetMenu() override { ++presetMenuCalls; }
    void closePresetMenu() override
    {
        ++closePresetMenuCalls;
        browser.reset();
    }
    void menuClosed() override
    {
        ++menuClosedCalls;
        frame.reset();
    }

    int settingsMenuCalls = 0, presetMenuCalls = 0, closePresetMenuCalls = 0, menuClosedCalls = 0;
    std::unique_ptr<PresetMenu> browser;
    std::unique_ptr<MenuFrame> frame;
};

/** Answers the save dialog and its question with what a test says, later, as the real ones would. */
struct AnsweringSaveDialog : PresetSaveDialog
{
    void launch (const juce::File& folder, const juce::String& pattern, Callback onChosen) override
    {
        startFolder = folder;
        filePattern = pattern;
        callback = std::move (onChosen);
    }

    void confirmReplace (const juce::File& existing, Answer onAnswer) override
    {
        askedAbout.add (existing);
        answer = std::move (onAnswer);
    }

    juce::File startFolder;
    juce::String filePattern;
    Callback callback;
    juce::Array<juce::File> askedAbout;
    Answer answer;
};

/** Presses and releases the pointer over a component, as a user's click does. */
inline void click (juce::Component& component)
{
    const auto e = mouseAt (component, component.getLocalBounds().getCentre().toFloat());
    component.mouseEnter (e);
    component.mouseDown (e);
    component.mouseUp (e);
}

/** A processor in temporary folders and the look every overlay is drawn with. */
struct OverlayFixture : EditorFixture
{
    PresetManager& presets = processor.getPresetManager();
    ConfigStore& store = processor.getConfigStore();
    MenuLookAndFeel look;
    RecordingEditor editor;
};

} // namespace velvra::test
