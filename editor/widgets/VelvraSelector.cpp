// The choice selector. Its menu is shown asynchronously (the plug-in runs no modal loops), so the
// answer arrives later, through a pointer that tells whether the selector still exists.
#include "VelvraSelector.h"

#include "Animation.h"
#include "AudioParamChoiceSync.h"
#include "ParameterEdit.h"
#include "PointerPosition.h"
#include "RestWhileHidden.h"

#include "look/Alpha.h"

namespace velvra
{

namespace
{

constexpr int menuItemHeight = 16;
constexpr int menuMinimumWidth = 80;
constexpr float alphaSnap = 0.01f;

const juce::Colour editingColour { 0xff9dbbc8 };

} // namespace

VelvraSelector::VelvraSelector (AudioParamChoiceSync& boundParameter) : parameter (boundParameter)
{
    startTimer (animationTickMs);
    // Starts from the member's initial alpha, which equals restAlpha, so the first ticks have
    // nothing to fade.
    setColour (juce::Label::backgroundColourId, withAlphaFraction (juce::Colours::white, backgroundAlpha));
    setText (parameter.getText (parameter.getValue(), 10), juce::dontSendNotification);

    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff537e8e));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colours::white);
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff7396a3));
    // The menu refers to menuLook without owning it; menuLook is declared first and so is
    // destroyed after the menu.
    menu.setLookAndFeel (&menuLook);

    setColour (juce::Label::outlineWhenEditingColourId, editingColour);
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    setColour (juce::TextEditor::highlightColourId, editingColour);
    setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xff3f3f3f));
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

VelvraSelector::~VelvraSelector()
{
    // The call closes every open popup menu, not just this one, so it is made only while this
    // selector's own menu is up.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void VelvraSelector::setChoices (const juce::StringArray& newChoices)
{
    choices = newChoices;
    menu.clear();

    // Ids start at 1 because 0 is the answer for a dismissed menu. The third choice gets id 3 and
    // is read back as choices[2].
    for (int i = 0; i < choices.size(); ++i)
        menu.addItem (i + 1, choices[i], true, false);
}

void VelvraSelector::mouseDown (const juce::MouseEvent& event)
{
    // Only the number changes here; timerCallback puts it on the label. That callback stops early
    // while the menu is open, so the fade from pressAlpha begins once the menu has closed.
    backgroundAlpha = pressAlpha;

    if (event.mods.isAltDown())
        writeToHost (parameter, parameter.getDefaultValue());
    else
        showMenu();
}

void VelvraSelector::showMenu()
{
    if (menuOpen)
        return;

    // Cleared only in menuClosed, so a dismissed menu has to report there too; otherwise no
    // further menu would open and the text would stop updating.
    menuOpen = true;
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withDeletionCheck (*this)
                             .withStandardItemHeight (menuItemHeight)
                             .withMinimumWidth (menuMinimumWidth);

    menu.showMenuAsync (options, [selector = juce::Component::SafePointer<VelvraSelector> (this)] (int result)
    {
        if (selector != nullptr)
            selector->menuClosed (result);
    });
}

void VelvraSelector::menuClosed (int result)
{
    // An id the menu does not hold reads as an empty text, which selects the first choice.
    if (result > 0)
        writeToHost (parameter, parameter.getValueForText (choices[result - 1]));

    menuOpen = false;
}

void VelvraSelector::timerCallback()
{
    // The hidden check stands first so that it runs on every tick, even with the menu open.
    if (restsWhileHidden (*this, *this) || menuOpen)
        return;

    // The parameter is polled, so a pick, a reset or a change from the host reaches the text by
    // this one path.
    setText (parameter.getText (parameter.getValue(), 10), juce::dontSendNotification);

    const auto over = getLocalBounds().contains (PointerPosition::relativeTo (*this));
    const auto target = over ? hoverAlpha : restAlpha;

    // Once snapped, the last colour set stays: the final step is too small to show.
    easeToward (backgroundAlpha, target, easing, alphaSnap);
    // A settled selector skips setColour, which would otherwise repaint the label on every tick.
    if (backgroundAlpha != target)
        setColour (juce::Label::backgroundColourId, withAlphaFraction (juce::Colours::white, backgroundAlpha));
}

} // namespace velvra
