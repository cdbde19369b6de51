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

void FileChooserSaveDialog::confirmReplace (const juce::File& existing, Answer onAnswer)
{
    // The words of JUCE's own file chooser, which asks the same about the name as typed.
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle ("File already exists")
                             .withMessage ("There's already a file called: " + existing.getFullPathName()
                                           + "\n\nAre you sure you want to overwrite it?")
                             .withButton ("Overwrite")
                             .withButton ("Cancel");

    juce::AlertWindow::showAsync (options, [answer = std::move (onAnswer)] (int button) { answer (button == 1); });
}

} // namespace velvra
