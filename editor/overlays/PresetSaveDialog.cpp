#include "PresetSaveDialog.h"

namespace velvra
{

void FileChooserSaveDialog::launch (const juce::File& startFolder, const juce::String& filePattern, Callback onChosen)
{
    chooser = std::make_unique<juce::FileChooser> (title, startFolder, filePattern, true);

    // JUCE's own file browser, used where no native dialog exists, needs canSelectFiles as well.
    constexpr auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                         | juce::FileBrowserComponent::warnAboutOverwriting;

    chooser->launchAsync (flags, [callback = std::move (onChosen)] (const juce::FileChooser& dialog)
                          { callback (dialog.getResult()); });
}

} // namespace velvra
