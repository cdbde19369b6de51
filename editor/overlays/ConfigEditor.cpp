/*
 * Builds the settings page as a stack of rows, asking each for the height its text needs at the
 * page's width. Depending on the forced flag, the switch row shows either a fixed tick with an
 * added notice, or the stored value, which clicks then write back. A timer repaints the page until
 * it is destroyed.
 */
#include "ConfigEditor.h"

#include "widgets/Animation.h"

namespace velvra
{

const juce::String NoOpenGlOptionComponent::optionText =
    "Disable OpenGL graphics acceleration.\nUse this if you experience problems with the graphical user interface rendering.";
const juce::String NoOpenGlOptionComponent::forcedNotice = "\nOPENGL HAS BEEN FORCE DISABLED WITH INSTALLER";

NoOpenGlOptionComponent::NoOpenGlOptionComponent (ConfigStore& store)
    : ConfigOptionComponent (std::make_unique<NoOpenGlOption> (store)),
      optionToggle (boundOption->getName() + "Button"),
      forceOption (store),
      forced ((bool) forceOption.getValue())
{
    addAndMakeVisible (optionToggle);
    optionToggle.addListener (this);

    if (forced)
    {
        optionToggle.setButtonText (optionText + forcedNotice);
        // With toggling off, a click still reaches buttonClicked but leaves the tick alone.
        // Setting the tick without a notification keeps construction from causing a write.
        optionToggle.setClickingTogglesState (false);
        optionToggle.setToggleState (true, juce::dontSendNotification);
    }
    else
    {
        optionToggle.setButtonText (optionText);
        optionToggle.setToggleState ((bool) boundOption->getValue(), juce::dontSendNotification);
    }
}

NoOpenGlOptionComponent::~NoOpenGlOptionComponent()
{
    optionToggle.removeListener (this);
}

void NoOpenGlOptionComponent::resized()
{
    optionToggle.setBounds (getLocalBounds());
}

juce::Rectangle<int> NoOpenGlOptionComponent::getPreferredBounds (int width)
{
    juce::AttributedString text;
    text.setText (optionToggle.getButtonText());
    text.setFont (juce::Font (14.0f));
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);

    juce::TextLayout layout;
    // The text wraps 32 pixels short of the row's width, and its height is cut to whole pixels
    // before 16 are added: at width 400 it wraps at 368, and a layout 51.6 high gives 67.
    layout.createLayout (text, (float) (width - 32));
    return { 0, 0, width, (int) layout.getHeight() + 16 };
}

void NoOpenGlOptionComponent::buttonClicked (juce::Button* button)
{
    // Hover and press change the button's state too; only a click that moved the tick is the
    // user's choice. A forced toggle never moves.
    if (button == &optionToggle && ! forced)
        boundOption->setValue (optionToggle.getToggleState());
}

//==============================================================================
ConfigEditor::ConfigEditor (ConfigStore& store)
{
    addOption (std::make_unique<NoOpenGlOptionComponent> (store));
    // Keeps the toggles' hover animation moving.
    startTimer (animationTickMs);
}

ConfigEditor::~ConfigEditor()
{
    stopTimer();
}

void ConfigEditor::addOption (std::unique_ptr<ConfigOptionComponent> row)
{
    // The array takes over ownership from the released pointer and deletes the row with the page.
    addAndMakeVisible (*optionRows.add (row.release()));
}

void ConfigEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void ConfigEditor::resized()
{
    auto area = getLocalBounds().reduced (margin);

    // The area shrinks with each row, so a row that no longer fits gets just the height that is
    // left.
    for (auto* row : optionRows)
        row->setBounds (area.removeFromTop (row->getPreferredBounds (area.getWidth()).getHeight()));
}

} // namespace velvra
