// The overlay that covers the editor in place of the main panel: the menu toolbar on top and
// one page below it, the settings page or the about page. Each page is made the first time it
// is shown and then kept, so its state survives a visit to the other page.
#pragma once

#include "AboutScreen.h"
#include "ConfigEditor.h"
#include "MenuToolbar.h"

namespace velvra
{

class VelvraAudioProcessor;

class MenuFrame : public juce::Component
{
public:
    static constexpr int toolbarHeight = 25;

    /** Either pointer may be null; without a store there is no settings page. */
    // [message thread]
    MenuFrame (VelvraAudioProcessor* processor, ConfigStore* configStore);
    ~MenuFrame() override;

    void resized() override;

    void showSettings();
    void showAbout();

    MenuToolbar& getToolbar() noexcept { return toolbar; }
    VelvraAudioProcessor* getProcessor() const noexcept { return processor; }
    AboutScreen* getAboutPage() const noexcept { return aboutPage.get(); }
    ConfigEditor* getSettingsPage() const noexcept { return settingsPage.get(); }
    juce::Component* getCurrentPage() const noexcept { return currentPage; }

private:
    /** Hides the other page, makes this one when it does not exist yet, and shows it. */
    template <typename Page, typename MakePage>
    void switchTo (std::unique_ptr<Page>& page, juce::Component* otherPage, MakePage makePage);

    MenuToolbar toolbar { *this };
    VelvraAudioProcessor* processor;
    ConfigStore* configStore;
    std::unique_ptr<AboutScreen> aboutPage;
    std::unique_ptr<ConfigEditor> settingsPage;
    juce::Component* currentPage = nullptr;
};

} // namespace velvra
