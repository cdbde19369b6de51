// The dialog in which the user names a new user preset file, behind an interface so that tests
// answer it without a dialog on screen.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velvra
{

class PresetSaveDialog
{
public:
    /** Receives the chosen file, or juce::File() when the user cancelled. */
    using Callback = std::function<void (const juce::File& chosen)>;
    /** Receives true when the user agreed to replace the file. */
    using Answer = std::function<void (bool replace)>;

    virtual ~PresetSaveDialog() = default;

    /** Shows the dialog and returns at once; the callback runs later on the message thread,
        unless the dialog is deleted first. A chosen file that exists under the chosen name has
        been confirmed in the dialog already. */
    // [message thread]
    virtual void launch (const juce::File& startFolder, const juce::String& filePattern, Callback onChosen) = 0;

    /** Asks whether an existing file may be replaced and returns at once; the answer comes
        later on the message thread. */
    // [message thread]
    virtual void confirmReplace (const juce::File& existing, Answer onAnswer) = 0;
};

/** JUCE's file chooser in save mode, confirming before it replaces a file, and JUCE's alert
    window for the question. */
class FileChooserSaveDialog : public PresetSaveDialog
{
public:
    static constexpr const char* title = "Please select the file to save preset to";

    void launch (const juce::File& startFolder, const juce::String& filePattern, Callback onChosen) override;
    void confirmReplace (const juce::File& existing, Answer onAnswer) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};

} // namespace velvra
