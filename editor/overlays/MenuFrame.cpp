/*
 * Routes both show calls through one template that hides the other page, builds the wanted one if
 * needed and records it as current. The resized() that follows gives that page the area under the
 * toolbar.
 */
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
    // This plain pointer refers to one of the two pages, so it is cleared before they are deleted.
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

template <typename Page, typename MakePage>
void MenuFrame::switchTo (std::unique_ptr<Page>& page, juce::Component* otherPage, MakePage makePage)
{
    if (otherPage != nullptr)
        otherPage->setVisible (false);

    if (page == nullptr)
    {
        page = makePage();
        addAndMakeVisible (*page);
    }

    currentPage = page.get();
    page->setVisible (true);
}

void MenuFrame::showSettings()
{
    if (configStore == nullptr)
        return;

    switchTo (settingsPage, aboutPage.get(), [this] { return std::make_unique<ConfigEditor> (*configStore); });
    // The radio group switches "about" off.
    toolbar.getSettingsButton().setToggleState (true, juce::dontSendNotification);
    // A page just made has no bounds yet; the layout must run after switchTo has set currentPage.
    resized();
    repaint();
}

void MenuFrame::showAbout()
{
    // The click on "about" has already switched the page buttons.
    switchTo (aboutPage, settingsPage.get(), [this] { return std::make_unique<AboutScreen> (*this); });
    resized();
}

} // namespace velvra
