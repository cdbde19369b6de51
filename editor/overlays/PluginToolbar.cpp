#include "PluginToolbar.h"

#include "ButtonIcons.h"

namespace velvra
{

PluginToolbar::PluginToolbar (EditorWindowActions& editorToUse, PresetManager& presetManagerToUse)
    : editor (editorToUse),
      presetManager (presetManagerToUse),
      presetButton (presetManagerToUse.getCurrentPresetName())
{
    for (auto* button : { (juce::Button*) &configButton, (juce::Button*) &presetButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
        // A button holding the keyboard focus would take the return that ends a typed value
        // and open the browser: the buttons answer the pointer only.
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
    }
}

PluginToolbar::~PluginToolbar()
{
    presetButton.removeListener (this);
    configButton.removeListener (this);
}

void PluginToolbar::resized()
{
    auto area = getLocalBounds();
    const auto h = area.getHeight();

    ButtonIcons::updateGearImages (configButton);
    configButton.setBounds (area.removeFromRight (h).reduced ((int) (h * 0.1)));
    presetButton.setBounds (area);
}

void PluginToolbar::presetChanged (const juce::String&)
{
    presetButton.setButtonText (presetManager.getCurrentPresetName());
}

void PluginToolbar::buttonClicked (juce::Button* button)
{
    if (button == &configButton)
        editor.showSettingsMenu();
    else if (button == &presetButton)
        editor.showPresetMenu();
}

} // namespace velvra
