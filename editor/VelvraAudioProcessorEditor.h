// The plug-in's window: the main panel, and over it at most one preset browser or one menu frame.
// The editor owns the two look-and-feels, one tooltip window for the panel's help texts and the
// OpenGL context that the options switch on or off; it opens the manual on a machine's first
// showing and passes every new preset name on to the toolbar and the browser.
#pragma once

#include "VelvraGui.h"
#include "look/MenuLookAndFeel.h"
#include "look/VelvraLookAndFeel.h"
#include "overlays/EditorWindowActions.h"
#include "overlays/MenuFrame.h"
#include "overlays/MenuListener.h"
#include "overlays/MenuToolbar.h"
#include "overlays/PresetMenu.h"
#include "widgets/Animation.h"

#include "ConfigOption.h"
#include "OpenGlDriverWarmUp.h"
#include "PresetListener.h"
#include "StrandedXEvents.h"
#include "VelvraAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace velvra
{

class VelvraAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public MenuListener,
                                   public PresetListener,
                                   public EditorWindowActions
{
public:
    static constexpr int width = 727;
    static constexpr int height = 400;

    /** The manual and the website open through the desktop unless an opener is given. */
    // [message thread]
    explicit VelvraAudioProcessorEditor (VelvraAudioProcessor& processor,
                                         MenuToolbar::DocumentOpenerFunction documentOpener = {});
    ~VelvraAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    void showPresetMenu() override;
    void closePresetMenu() override;
    void showSettingsMenu() override;
    void menuClosed() override;
    void presetChanged (const juce::String& newName) override;

    void enableOpenGl();
    void disableOpenGl();
    void openManualOnFirstRun();

    VelvraGui& getPanel() noexcept { return panel; }
    MenuFrame* getMenuFrame() const noexcept { return menuFrame.get(); }
    PresetMenu* getPresetBrowser() const noexcept { return presetBrowser.get(); }
    juce::OpenGLContext& getOpenGlContext() noexcept { return openGlContext; }
    juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }

private:
    void applyOpenGlChoice();

    // Declared first, destroyed last: every component below uses one of them.
    std::unique_ptr<MenuLookAndFeel> menuLook;
    std::unique_ptr<VelvraLookAndFeel> mainLook;

    VelvraAudioProcessor& processor;
    const MenuToolbar::DocumentOpenerFunction documentOpener;
    VelvraGui panel;
    std::unique_ptr<MenuFrame> menuFrame;
    std::unique_ptr<PresetMenu> presetBrowser;
    juce::OpenGLContext openGlContext;
    // Made at the first layout that asks for OpenGL; the context attaches once it is done.
    std::unique_ptr<OpenGlDriverWarmUp> openGlDriver;
    bool openGlWanted = false;
    NoOpenGlOption noOpenGl;
    ForceNoOpenGlOption forceNoOpenGl;
    juce::TooltipWindow tooltipWindow { this };
    // OpenGL's swaps on the render thread leave X events in Xlib's queue: typed keys among them.
    StrandedXEvents strandedXEvents { animationTickMs };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelvraAudioProcessorEditor)
};

} // namespace velvra
