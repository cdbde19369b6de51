/*
 * Lays out the menu bar and passes its clicks on: the page buttons tell the frame which page to
 * show, help and website hand a path or an address to the replaceable opener, and close posts a
 * message for the listener. The toolbar listens to its own buttons from construction to
 * destruction.
 */
#include "MenuToolbar.h"

#include "ButtonIcons.h"
#include "MenuFrame.h"

#include "DocumentOpener.h"
#include "SpecialFolders.h"
#include "VelvraAudioProcessor.h"

namespace velvra
{

namespace
{
constexpr int pageButtonsGroup = 1;
}

// The frame is still being built around its toolbar member at this point, so the reference is
// stored here and not used until a click.
MenuToolbar::MenuToolbar (MenuFrame& frameToUse) : frame (frameToUse)
{
    for (auto* button : { (juce::Button*) &closeButton, (juce::Button*) &helpButton, (juce::Button*) &settingsButton,
                          (juce::Button*) &aboutButton, (juce::Button*) &websiteButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
        // As on the main panel's toolbar, a key never presses one of these buttons.
        button->setWantsKeyboardFocus (false);
        button->setMouseClickGrabsKeyboardFocus (false);
    }

    // Sharing a radio group means that switching one page button on switches the other off, even
    // without a notification.
    settingsButton.setRadioGroupId (pageButtonsGroup);
    aboutButton.setRadioGroupId (pageButtonsGroup);
}

MenuToolbar::~MenuToolbar()
{
    for (auto* button : { (juce::Button*) &websiteButton, (juce::Button*) &aboutButton, (juce::Button*) &settingsButton,
                          (juce::Button*) &helpButton, (juce::Button*) &closeButton })
        button->removeListener (this);
}

void MenuToolbar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void MenuToolbar::resized()
{
    auto area = getLocalBounds();
    const auto h = area.getHeight();
    // At the frame's toolbar height of 25 the inset is 2, which leaves close and help 21 by 21
    // pixels.
    const auto inset = (int) (h * 0.1);

    ButtonIcons::updateCloseImages (closeButton);
    closeButton.setBounds (area.removeFromRight (h).reduced (inset));
    ButtonIcons::updateHelpImages (helpButton);
    helpButton.setBounds (area.removeFromRight (h).reduced (inset));

    // Each call cuts its button's width off the same area, so the order sets the places: settings
    // lands left of help, and about left of settings.
    placeTextButton (settingsButton, area, true);
    placeTextButton (aboutButton, area, true);
    placeTextButton (websiteButton, area, false);
}

void MenuToolbar::placeTextButton (juce::TextButton& button, juce::Rectangle<int>& area, bool fromRight)
{
    const auto width = getLookAndFeel().getTextButtonWidthToFitText (button, area.getHeight());
    button.setBounds (fromRight ? area.removeFromRight (width) : area.removeFromLeft (width));
}

void MenuToolbar::buttonClicked (juce::Button* button)
{
    if (button == &closeButton)
        closeAfterThisClick();
    else if (button == &helpButton)
        openManual (documentOpener);
    else if (button == &settingsButton)
    {
        // The page buttons are not set to toggle on a click, so the state is set here; without a
        // notification, buttonClicked is not entered again.
        settingsButton.setToggleState (true, juce::dontSendNotification);
        frame.showSettings();
    }
    else if (button == &aboutButton)
    {
        aboutButton.setToggleState (true, juce::dontSendNotification);
        frame.showAbout();
    }
    else if (button == &websiteButton)
        openWebsite (documentOpener);
}

void MenuToolbar::closeAfterThisClick()
{
    // The listener deletes the frame, which owns this toolbar and the button still inside its
    // click handling; so it hears of the click once that handling has returned.
    juce::MessageManager::callAsync ([toolbar = juce::Component::SafePointer<MenuToolbar> (this)]
                                     {
                                         // The pointer is null if the toolbar has gone meanwhile.
                                         // The listener is read when the message runs, so one
                                         // cleared since the click is not called.
                                         if (toolbar != nullptr && toolbar->menuListener != nullptr)
                                             toolbar->menuListener->menuClosed();
                                     });
}

juce::File MenuToolbar::getManualFile()
{
    return SpecialFolders::getRoots()
        .commonApplicationData.getChildFile (VelvraAudioProcessor::getManufacturerName())
        .getChildFile (VelvraAudioProcessor::getProductName())
        .getChildFile (getManualFileName());
}

void MenuToolbar::openManual (const DocumentOpenerFunction& opener)
{
    if (const auto manual = getManualFile(); manual.exists())
        opener (manual.getFullPathName());
}

void MenuToolbar::openWebsite (const DocumentOpenerFunction& opener)
{
    opener (getWebsiteAddress());
}

bool MenuToolbar::openWithDesktop (const juce::String& target)
{
    return DocumentOpener::open (target);
}

} // namespace velvra
