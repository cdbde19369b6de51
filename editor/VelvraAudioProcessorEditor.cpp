#include "VelvraAudioProcessorEditor.h"

namespace velvra
{

VelvraAudioProcessorEditor::VelvraAudioProcessorEditor (VelvraAudioProcessor& processorToUse,
                                                        MenuToolbar::DocumentOpenerFunction opener)
    : juce::AudioProcessorEditor (processorToUse),
      processor (processorToUse),
      documentOpener (std::move (opener)),
      panel (processorToUse, *this),
      noOpenGl (processorToUse.getConfigStore()),
      forceNoOpenGl (processorToUse.getConfigStore())
{
    mainLook = std::make_unique<VelvraLookAndFeel>();
    menuLook = std::make_unique<MenuLookAndFeel>();
    tooltipWindow.setLookAndFeel (mainLook.get());

    addAndMakeVisible (panel);
    panel.setLookAndFeel (mainLook.get());

    processor.getPresetManager().addPresetListener (this);

    menuClosed();
    setSize (width, height);
}

VelvraAudioProcessorEditor::~VelvraAudioProcessorEditor()
{
    processor.getPresetManager().removePresetListener (this);
    // The rendering thread stops before any component it paints goes. The members then go in
    // reverse order: the overlays before the panel, and every component before the look-and-feels.
    openGlContext.detach();
}

void VelvraAudioProcessorEditor::resized()
{
    const auto bounds = getLocalBounds();

    if (menuFrame != nullptr)
        menuFrame->setBounds (bounds);
    else
        panel.setBounds (bounds);

    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (bounds);
        presetBrowser->toFront (true);
    }

    applyOpenGlChoice();
    openManualOnFirstRun();
}

void VelvraAudioProcessorEditor::applyOpenGlChoice()
{
    // The marker file is read only when the user's own option leaves OpenGL on.
    openGlWanted = ! ((bool) noOpenGl.getValue() || (bool) forceNoOpenGl.getValue());
    if (openGlWanted)
        enableOpenGl();
    else
        disableOpenGl();
}

void VelvraAudioProcessorEditor::enableOpenGl()
{
    // Until the driver is loaded, JUCE's software renderer draws: the window shows at once, and
    // the context attaches when the loading is done, if the last layout still asked for it.
    if (openGlDriver == nullptr)
        openGlDriver = std::make_unique<OpenGlDriverWarmUp> ([this] { if (openGlWanted) enableOpenGl(); });
    if (! openGlDriver->isDone())
        return;

    // attachTo re-attaches only when the target changes, so every layout may call this. A frame
    // is rendered only when a component asks for a repaint: rendering continuously would draw
    // the same picture as fast as the machine allows, also while the window is off screen.
    openGlContext.attachTo (*getTopLevelComponent());
    openGlContext.setContinuousRepainting (false);
}

void VelvraAudioProcessorEditor::disableOpenGl()
{
    // isAttached turns true only once the context exists on its own thread, which may not have
    // happened yet (the host has not shown the window): the target tells whether it is attached.
    if (openGlContext.getTargetComponent() != nullptr)
        openGlContext.detach();
}

void VelvraAudioProcessorEditor::openManualOnFirstRun()
{
    HelpOpenedOption helpOpened (processor.getConfigStore());
    if ((bool) helpOpened.getValue())
        return;

    if (documentOpener)
        MenuToolbar::openManual (documentOpener);
    else
        MenuToolbar::openManual();

    // Set whether or not the manual was there, so that a machine without it is not asked again.
    helpOpened.setValue (true);
}

void VelvraAudioProcessorEditor::showPresetMenu()
{
    // A browser already open is deleted once the new one has taken its place.
    presetBrowser = std::make_unique<PresetMenu> (processor.getPresetManager(), *this);

    addAndMakeVisible (*presetBrowser);
    presetBrowser->setLookAndFeel (menuLook.get());
    resized();
}

void VelvraAudioProcessorEditor::closePresetMenu()
{
    if (presetBrowser == nullptr)
        return;

    presetBrowser.reset();
    resized();
}

void VelvraAudioProcessorEditor::showSettingsMenu()
{
    panel.setVisible (false);

    menuFrame = std::make_unique<MenuFrame> (&processor, &processor.getConfigStore());

    addAndMakeVisible (*menuFrame);
    menuFrame->setLookAndFeel (menuLook.get());
    menuFrame->getToolbar().setMenuListener (this);
    if (documentOpener)
        menuFrame->getToolbar().setDocumentOpener (documentOpener);
    menuFrame->showSettings();

    presetBrowser.reset();
    resized();
}

void VelvraAudioProcessorEditor::menuClosed()
{
    panel.setVisible (true);
    menuFrame.reset();
    resized();
}

void VelvraAudioProcessorEditor::presetChanged (const juce::String& newName)
{
    if (presetBrowser != nullptr)
        presetBrowser->presetChanged (newName);

    panel.getToolbar().presetChanged (newName);
}

} // namespace velvra
