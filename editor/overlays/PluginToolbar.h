// The strip along the top of the main panel's graph: the current preset name on a wide button
// that opens the preset browser, and a gear button that opens the menu frame.
#pragma once

#include "EditorWindowActions.h"

#include "PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

/** Drawn by the main panel's look-and-feel. It is not a registered preset listener itself: the
    editor, which is, forwards presetChanged. */
class PluginToolbar : public juce::Component,
                      private juce::Button::Listener,
                      public PresetListener
{
public:
    // [message thread]
    PluginToolbar (EditorWindowActions& editor, PresetManager& presetManager);
    ~PluginToolbar() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** Shows the preset manager's current name; the name passed in may already be stale when
        the notification was posted from another thread. */
    void presetChanged (const juce::String& newName) override;

    juce::DrawableButton& getConfigButton() noexcept { return configButton; }
    juce::TextButton& getPresetButton() noexcept { return presetButton; }

private:
    void buttonClicked (juce::Button*) override;

    EditorWindowActions& editor;
    PresetManager& presetManager;
    juce::DrawableButton configButton { "configButton", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton presetButton;
};

} // namespace velvra
