#include "AboutScreen.h"

#include "MenuFrame.h"

#include "VelvraAudioProcessor.h"

namespace velvra
{

AboutScreen::AboutScreen (MenuFrame& frameToUse) : frame (frameToUse)
{
    addAndMakeVisible (textBox);
    textBox.setMultiLine (true, true);
    textBox.setReadOnly (true);
    textBox.setCaretVisible (false);
    updateAboutText();
}

void AboutScreen::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void AboutScreen::resized()
{
    textBox.setBounds (getLocalBounds().reduced (10));
}

juce::String AboutScreen::getWrapperTypeName (const juce::AudioProcessor* processor)
{
    if (processor == nullptr)
        return {};

    switch (processor->wrapperType)
    {
        case juce::AudioProcessor::wrapperType_VST:  return "VST2";
        case juce::AudioProcessor::wrapperType_VST3: return "VST3";
        case juce::AudioProcessor::wrapperType_AAX:  return "AAX";
        default:                                     return {};
    }
}

void AboutScreen::updateAboutText()
{
    textBox.setCaretPosition (0);
    // The text takes the font in force when it is inserted. The page is not yet inside the
    // frame here, so the frame names the look.
    textBox.setFont (frame.getLookAndFeel().getAlertWindowFont());

    // The text box keeps line ends as "\n" whatever it is given.
    const juce::String lineEnd = "\n";
    textBox.setText (VelvraAudioProcessor::getProductName() + lineEnd
                         + JucePlugin_VersionString + lineEnd
                         + getWrapperTypeName (frame.getProcessor()) + lineEnd
                         + "Compiled on " + juce::Time::getCompilationDate().toString (true, true) + lineEnd
                         + lineEnd,
                     false);
}

} // namespace velvra
