#include "MenuFrame.h"

#include "VelvraAudioProcessor.h"

namespace velvra
{

MenuFrame::MenuFrame (VelvraAudioProcessor* processorToUse, ConfigStore* configStoreToUse)
    : processor (processorToUse), configStore (configStoreToUse)
{
    addAndMakeVisible (toolbar);
}

MenuFrame::~MenuFrame()
{
    currentPage = nullptr;
    settingsPage.reset();
    aboutPage.reset();
}

void MenuFrame::resized()
{
    auto area = getLocalBounds();
    toolbar.setBounds (area.removeFromTop (toolbarHeight));

    if (currentPage != nullptr)
        currentPage->setBounds (area);
}

void MenuFrame::showSettings()
{
    if (configStore == nullptr)
        return;

    if (aboutPage != nullptr)
        aboutPage->setVisible (false);

    if (settingsPage == nullptr)
    {
        settingsPage = std::make_unique<ConfigEditor> (*configStore);
        addAndMakeVisible (*settingsPage);
    }

    show (*settingsPage);
    // The radio group switches "about" off.
    toolbar.getSettingsButton().setToggleState (true, juce::dontSendNotification);
    resized();
    repaint();
}

void MenuFrame::showAbout()
{
    if (settingsPage != nullptr)
        settingsPage->setVisible (false);

    if (aboutPage == nullptr)
    {
        aboutPage = std::make_unique<AboutScreen> (*this);
        addAndMakeVisible (*aboutPage);
    }

    show (*aboutPage);
    resized();
}

void MenuFrame::show (juce::Component& page)
{
    currentPage = &page;
    page.setVisible (true);
}

} // namespace velvra
