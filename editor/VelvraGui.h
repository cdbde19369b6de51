// The editor's main panel: the left column's knobs, band editor, number sliders, selectors and
// toggles over the backdrop, the frequency graph beside them and the toolbar over the graph.
// Each control is bound to its parameter and carries its help text as a tooltip.
#pragma once

#include "BackDrop.h"
#include "graph/BandEditorTarget.h"
#include "graph/VelvraGraph.h"
#include "overlays/EditorWindowActions.h"
#include "overlays/PluginToolbar.h"
#include "widgets/NumberSlider.h"
#include "widgets/VelvraKnob.h"
#include "widgets/VelvraSelector.h"
#include "widgets/VelvraToggle.h"

#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velvra
{

class VelvraGui : public juce::Component,
                  public BandEditorTarget,
                  private juce::ChangeListener
{
public:
    static constexpr int nominalHeight = 400;
    static constexpr int columnWidth = 222;
    static constexpr int toolbarHeight = 32;

    // The colour the panel's captions and small texts share.
    static constexpr juce::uint32 captionColour = 0xb33f3f3f;

    // [message thread] Builds every child and shows band 1 in the band editor.
    VelvraGui (VelvraAudioProcessor& processor, EditorWindowActions& editor);
    ~VelvraGui() override;

    void resized() override;

    // [message thread] Called by the graph whenever it selects a band.
    void setBandParameters (AudioParamFloatSync* frequency, AudioParamFloatSync* second,
                            AudioParamFloatSync* third, AudioParamChoiceSync* onOff,
                            const juce::Colour& bandColour) override;
    void setBandCaptions (juce::String first, juce::String second, juce::String third) override;

    VelvraGraph& getGraph() noexcept { return *graph; }
    BackDrop& getBackDrop() noexcept { return *backdrop; }
    PluginToolbar& getToolbar() noexcept { return toolbar; }
    VelvraKnob& getDepthKnob() noexcept { return *depthKnob; }
    VelvraKnob& getSelectivityKnob() noexcept { return *selectivityKnob; }
    VelvraKnob& getSharpnessKnob() noexcept { return *sharpnessKnob; }
    juce::Label& getStereoLinkCaption() noexcept { return *stereoLinkCaption; }
    NumberSlider& getStereoLinkSlider() noexcept { return *stereoLinkSlider; }
    juce::Label& getOversampleCaption() noexcept { return *oversampleCaption; }
    VelvraSelector& getOversampleSelector() noexcept { return *oversampleSelector; }
    juce::Label& getResolutionCaption() noexcept { return *resolutionCaption; }
    VelvraSelector& getResolutionSelector() noexcept { return *resolutionSelector; }
    VelvraToggle& getBandToggle() noexcept { return *bandToggle; }
    // 1 to 3: frequency, width or q, sensitivity.
    VelvraKnob& getBandKnob (int number) noexcept { return *(number == 1 ? bandKnob1 : number == 2 ? bandKnob2 : bandKnob3); }
    juce::Label& getTrimCaption() noexcept { return *trimCaption; }
    NumberSlider& getTrimSlider() noexcept { return *trimSlider; }
    juce::Label& getWetCaption() noexcept { return *wetCaption; }
    NumberSlider& getWetSlider() noexcept { return *wetSlider; }
    VelvraToggle& getDeltaToggle() noexcept { return *deltaToggle; }
    VelvraToggle& getBypassToggle() noexcept { return *bypassToggle; }

private:
    template <typename Child>
    std::unique_ptr<Child> add (std::unique_ptr<Child> child);
    std::unique_ptr<juce::Label> addCaption (const juce::String& text);
    std::unique_ptr<VelvraSelector> addSelector (AudioParamChoiceSync& parameter);
    void attachHelpTexts();

    void layOutMainKnobs();
    void layOutChoicesAndLink();
    void showStereoLinkForChannelCount();
    // The processor's channel count changed at a prepare.
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void layOutBandEditor();
    void layOutOutputControls();

    VelvraAudioProcessor& processor;

    // Back to front, destroyed in the reverse order.
    std::unique_ptr<VelvraGraph> graph;
    std::unique_ptr<BackDrop> backdrop;
    std::unique_ptr<VelvraKnob> depthKnob, selectivityKnob, sharpnessKnob;
    std::unique_ptr<juce::Label> stereoLinkCaption;
    std::unique_ptr<NumberSlider> stereoLinkSlider;
    std::unique_ptr<juce::Label> oversampleCaption;
    std::unique_ptr<VelvraSelector> oversampleSelector;
    std::unique_ptr<juce::Label> resolutionCaption;
    std::unique_ptr<VelvraSelector> resolutionSelector;
    std::unique_ptr<VelvraToggle> bandToggle;
    std::unique_ptr<VelvraKnob> bandKnob1, bandKnob2, bandKnob3;
    std::unique_ptr<juce::Label> trimCaption;
    std::unique_ptr<NumberSlider> trimSlider;
    std::unique_ptr<juce::Label> wetCaption;
    std::unique_ptr<NumberSlider> wetSlider;
    std::unique_ptr<VelvraToggle> deltaToggle, bypassToggle;
    // Added last, so that it lies over the graph; destroyed first.
    PluginToolbar toolbar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelvraGui)
};

} // namespace velvra
