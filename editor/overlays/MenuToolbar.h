// The bar along the top of the menu frame: "website" at the left; "about", "settings", help and
// close at the right.
#pragma once

#include "MenuListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velvra
{

class MenuFrame;

class MenuToolbar : public juce::Component,
                    private juce::Button::Listener
{
public:
    /** Opens a path or web address in the user's application for it; false when it could not. */
    using DocumentOpenerFunction = std::function<bool (const juce::String&)>;

    static constexpr juce::uint32 backgroundColour = 0xff3f3f3f;

    // [message thread]
    explicit MenuToolbar (MenuFrame& frame);
    ~MenuToolbar() override;

    void setMenuListener (MenuListener* listener) noexcept { menuListener = listener; }

    /** Replaces the desktop opener behind the help and website buttons. */
    void setDocumentOpener (DocumentOpenerFunction opener) { documentOpener = std::move (opener); }

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Opens the user manual from the shared settings folder, when that path exists (a folder
        of that name counts). The editor's first-run check calls this too. */
    static void openManual (const DocumentOpenerFunction& opener = openWithDesktop);
    static void openWebsite (const DocumentOpenerFunction& opener = openWithDesktop);

    static juce::File getManualFile();
    static juce::String getManualFileName() { return "velvra_ManualFAQ.pdf"; }
    /** The maker's address, the one the VST3 factory reports. */
    static juce::String getWebsiteAddress() { return JucePlugin_ManufacturerWebsite; }

    juce::DrawableButton& getCloseButton() noexcept { return closeButton; }
    juce::DrawableButton& getHelpButton() noexcept { return helpButton; }
    juce::TextButton& getSettingsButton() noexcept { return settingsButton; }
    juce::TextButton& getAboutButton() noexcept { return aboutButton; }
    juce::TextButton& getWebsiteButton() noexcept { return websiteButton; }

private:
    static bool openWithDesktop (const juce::String& target);

    void buttonClicked (juce::Button*) override;
    void closeAfterThisClick();
    void placeTextButton (juce::TextButton&, juce::Rectangle<int>& area, bool fromRight);

    MenuFrame& frame;
    juce::DrawableButton closeButton { "closeButton", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton helpButton { "helpButton", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton settingsButton { "settings" };
    juce::TextButton aboutButton { "about" };
    juce::TextButton websiteButton { "website" };
    MenuListener* menuListener = nullptr;
    DocumentOpenerFunction documentOpener = openWithDesktop;
};

} // namespace velvra
