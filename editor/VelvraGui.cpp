/*
 * Builds the main panel's children, binds the fixed controls to their parameters and puts each at
 * a set pixel position. The three band knobs and the band toggle start without a parameter: the
 * graph binds them through setBandParameters() and setBandCaptions(), for the first time when the
 * constructor calls selectInitialBand(). resized() places the graph, toolbar and backdrop, then
 * runs one layout method for each group of controls. Some shadows belong to the backdrop rather
 * than to their controls, so code that hides a control's shadow has to reach into the backdrop as
 * well.
 */
#include "VelvraGui.h"

namespace velvra
{
namespace
{

const juce::String depthHelp = "the amount, or depth, of processing applied in total.\nthis is dependant on the input level.";
const juce::String sharpnessHelp = "the sharpness of the individual bands that do the reduction.\n\n"
                                   "sharper bands result in more surgical removal with more distinct artefacts.";
const juce::String selectivityHelp = "selectivity of frequencies that should be suppressed.\n\n"
                                     "less selectivity will apply a more overall tone-shaping results.\n\n"
                                     "more selectivity means that the more prominant resonances get reduced.";
// The four spaces before 0% pad it towards the width of 100%, and the tab then starts both
// explanations in one column.
const juce::String stereoLinkHelp = "stereolink the side-chains.\n\n    0%:\tdual mono\n100%:\tfull stereo link";
const juce::String oversampleHelp = "oversample the process.\nreduces processing artefacts, especially with higher sharpness values.";
const juce::String resolutionHelp = "increase the time resolution of the process.\n"
                                    "will let the reduction filter to refresh more often, with the cost of increased cpu-hit.";
const juce::String bandToggleHelp = "frequency weighting of the process with eq-style bands as control.\n\nbypass the selected band.";
const juce::String bandKnobHelp = "frequency weighting of the process with eq-style bands as control.\n\n"
                                  "this only acts like an -12db/oct eq for convenience, but the bands are summed with no phase artefacts.\n\n"
                                  "you can think of this like an inverted eq.\n\n"
                                  "freq:\t\tcentral (or critical) frequency,\n\t\tdepending on the band style.\n"
                                  "width:\tvalue (or bandwidth) in octaves,\n\t\tdepending on the band style\n"
                                  "sens:\t\tmore sensitivity means more reduction\n\t\tthat happens under the band.";
const juce::String trimHelp = "trim the level of the output";
const juce::String wetHelp = "wet/dry ratio of the output signal.\n\n100%:\tall wet\n    0%:\tall dry";
const juce::String deltaHelp = "listen to the delta signal.\nlets you hear exactly what is being removed.";
const juce::String bypassHelp = "soft bypass of the processor.\n\nnote that the processor will continue to calculate the output, "
                                "so to save processing power, bypass the plugin from the host instead of this!";

const juce::Colour mainKnobColour { 0xffffffff };
const juce::Colour outputToggleOn { 0xffffffff };
// Colours are written as alpha, red, green, blue: 0x66 is 102 of 255, so the off state is white at
// 40 % opacity.
const juce::Colour outputToggleOff { 0x66ffffff };
// The sliders' background when the pointer is over them, once the panel has been laid out.
constexpr float sliderHoverAlpha = 0.5f;

// The backdrop's shadows under the controls that the panel shows or hides.
constexpr int bandKnob3Shadow = 6;
// Both numbers count from one, as the backdrop's getters do: 6 reaches index 5 of the knob shadows
// and 1 reaches index 0 of the rectangle shadows.
constexpr int stereoLinkShadow = 1;

// Where a knob goes, in the panel's pixels; x and y are its centre, not its top left corner.
struct KnobPlace
{
    float x, y, diameter, ring;
};

// Sets the geometry without calling updateLayout(). Both callers do that afterwards, the main
// knobs once their arc colour is set too.
void place (VelvraKnob& knob, KnobPlace where)
{
    knob.setCentre (where.x, where.y);
    knob.setDiameter (where.diameter);
    knob.setRingWidth (where.ring);
}

// Runs at every layout, so the colours and the hover alpha are applied again each time, not just
// the bounds.
void place (NumberSlider& slider, juce::Rectangle<int> bounds)
{
    slider.setBounds (bounds);
    slider.applyColours();
    slider.setHoverAlpha (sliderHoverAlpha);
}

} // namespace

// The graph receives this panel while the other children are still null, so nothing may call
// setBandParameters() until the backdrop, the band knobs and the band toggle exist.
VelvraGui::VelvraGui (VelvraAudioProcessor& processorToUse, EditorWindowActions& editor)
    : processor (processorToUse),
      toolbar (editor, processorToUse.getPresetManager())
{
    const auto& p = processor.getVelvraParameters();

    // addAndMakeVisible() puts each new child in front of the earlier ones, so the order of these
    // lines is the stacking order until resized() moves the backdrop.
    graph = add (std::make_unique<VelvraGraph> (processor, *this));
    backdrop = add (std::make_unique<BackDrop>());
    backdrop->setVersionText ("1.1.4");

    depthKnob = add (std::make_unique<VelvraKnob> (p.depth));
    selectivityKnob = add (std::make_unique<VelvraKnob> (p.selectivity));
    sharpnessKnob = add (std::make_unique<VelvraKnob> (p.sharpness));

    stereoLinkCaption = addCaption ("stereolink");
    // Number sliders and selectors take a reference, so their parameters must not be null here;
    // knobs and toggles take a pointer and accept null as "not bound".
    stereoLinkSlider = add (std::make_unique<NumberSlider> (*p.stereoLink));
    oversampleCaption = addCaption ("oversample");
    oversampleSelector = addSelector (*p.oversample);
    resolutionCaption = addCaption ("resolution");
    resolutionSelector = addSelector (*p.resolution);

    // These four edit whichever band is selected, so they have no parameter of their own yet.
    bandToggle = add (std::make_unique<VelvraToggle> (nullptr));
    bandKnob1 = add (std::make_unique<VelvraKnob> (nullptr));
    bandKnob2 = add (std::make_unique<VelvraKnob> (nullptr));
    bandKnob3 = add (std::make_unique<VelvraKnob> (nullptr));

    wetCaption = addCaption ("wet");
    wetSlider = add (std::make_unique<NumberSlider> (*p.wet));
    wetSlider->setColour (juce::Label::textWhenEditingColourId, juce::Colour (captionColour));
    trimCaption = addCaption ("trim");
    trimSlider = add (std::make_unique<NumberSlider> (*p.trim));
    trimSlider->setColour (juce::Label::textWhenEditingColourId, juce::Colour (captionColour));

    deltaToggle = add (std::make_unique<VelvraToggle> (p.delta));
    bypassToggle = add (std::make_unique<VelvraToggle> (p.bypass));

    // Dereferences every control it touches, so it has to follow their creation.
    attachHelpTexts();
    // The graph under it repaints whenever the curve moves; a cached toolbar is copied rather than its text drawn again.
    toolbar.setBufferedToImage (true);
    addAndMakeVisible (toolbar);
    // This calls back into setBandParameters() and setBandCaptions(), which use the band controls
    // and the backdrop; moved further up it would meet null pointers.
    graph->selectInitialBand();
    processor.getChannelCountChanges().addChangeListener (this);
}

VelvraGui::~VelvraGui()
{
    // The broadcaster holds a plain pointer to this panel, which would dangle if it stayed
    // registered.
    processor.getChannelCountChanges().removeChangeListener (this);
}

// Shows the child and hands ownership back to the caller. A JUCE parent does not own its children,
// so the returned pointer must be stored: dropping it deletes the child and takes it off the
// panel.
template <typename Child>
std::unique_ptr<Child> VelvraGui::add (std::unique_ptr<Child> child)
{
    addAndMakeVisible (*child);
    return child;
}

std::unique_ptr<juce::Label> VelvraGui::addCaption (const juce::String& text)
{
    auto caption = add (std::make_unique<juce::Label>());
    caption->setText (text, juce::dontSendNotification);
    caption->setColour (juce::Label::textColourId, juce::Colour (captionColour));
    caption->setJustificationType (juce::Justification::centred);
    return caption;
}

// The list of choices comes from the parameter itself, so the selector's entries keep the
// parameter's order and wording.
std::unique_ptr<VelvraSelector> VelvraGui::addSelector (AudioParamChoiceSync& parameter)
{
    auto selector = add (std::make_unique<VelvraSelector> (parameter));
    selector->setChoices (parameter.getChoices());
    selector->setColour (juce::Label::textColourId, juce::Colour (captionColour));
    selector->setJustificationType (juce::Justification::centred);
    return selector;
}

void VelvraGui::attachHelpTexts()
{
    depthKnob->setTooltip (depthHelp);
    sharpnessKnob->setTooltip (sharpnessHelp);
    selectivityKnob->setTooltip (selectivityHelp);
    stereoLinkSlider->setTooltip (stereoLinkHelp);
    oversampleSelector->setTooltip (oversampleHelp);
    resolutionSelector->setTooltip (resolutionHelp);
    bandToggle->setTooltip (bandToggleHelp);
    // One text explains freq, width and sens together, so it needs no change when another band is
    // bound to the knobs.
    for (auto* knob : { bandKnob1.get(), bandKnob2.get(), bandKnob3.get() })
        knob->setTooltip (bandKnobHelp);
    trimSlider->setTooltip (trimHelp);
    wetSlider->setTooltip (wetHelp);
    deltaToggle->setTooltip (deltaHelp);
    bypassToggle->setTooltip (bypassHelp);
}

void VelvraGui::resized()
{
    // Only the column's width and the toolbar's height follow the height; every control keeps
    // its pixel position.
    const auto scale = (float) getHeight() / (float) nominalHeight;
    // At the nominal height of 400 the scale is 1: a panel 727 wide leaves the graph 505 pixels
    // from x = 222. At a height of 200 the column would be 111 wide and the toolbar 16 high.
    auto area = getLocalBounds();
    area.removeFromLeft ((int) (scale * (float) columnWidth));
    graph->setBounds (area);
    // removeFromTop() shortens the area after the graph has taken it, so the graph keeps its full
    // height and runs on beneath the toolbar. Swapping the two lines would put the graph below the
    // toolbar instead.
    toolbar.setBounds (area.removeFromTop ((int) (scale * (float) toolbarHeight)));

    backdrop->setLookAndFeel (&getLookAndFeel());
    backdrop->setBounds (getLocalBounds());
    // The constructor added the backdrop after the graph; from the first layout on it lies behind
    // the graph too.
    backdrop->toBack();
    backdrop->repaint();

    layOutMainKnobs();
    layOutChoicesAndLink();
    layOutBandEditor();
    layOutOutputControls();
}

void VelvraGui::layOutMainKnobs()
{
    // Each entry is centre x, centre y, diameter and ring width: the depth knob's 95 pixels span x
    // from 27.5 to 122.5.
    const std::pair<VelvraKnob*, KnobPlace> knobs[] = { { depthKnob.get(), { 75, 150, 95, 9 } },
                                                        { sharpnessKnob.get(), { 39, 264, 30, 6 } },
                                                        { selectivityKnob.get(), { 107, 264, 30, 6 } } };
    for (auto [knob, where] : knobs)
    {
        place (*knob, where);
        knob->setArcColour (mainKnobColour);
        knob->updateLayout();
    }
}

void VelvraGui::layOutChoicesAndLink()
{
    stereoLinkCaption->setBounds (4, 310, 70, 16);
    place (*stereoLinkSlider, { 82, 310, 50, 16 });
    oversampleCaption->setBounds (4, 338, 70, 16);
    oversampleSelector->setBounds (82, 338, 50, 16);
    resolutionCaption->setBounds (4, 358, 70, 16);
    resolutionSelector->setBounds (82, 358, 50, 16);

    // The children were made visible when they were added, so the first layout has to hide the
    // link again when the processor is not in stereo.
    showStereoLinkForChannelCount();
}

void VelvraGui::showStereoLinkForChannelCount()
{
    // The link only means something between two channels.
    const bool stereo = processor.getNumChannels() == 2;
    // Any count other than 2 hides all three. The shadow is the backdrop's child and would
    // otherwise stay behind as a blur under nothing.
    stereoLinkCaption->setVisible (stereo);
    stereoLinkSlider->setVisible (stereo);
    backdrop->getRectShadow (stereoLinkShadow).setVisible (stereo);
}

// A change message carries no value, and several may arrive as one, so the count is read afresh
// from the processor.
void VelvraGui::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The fixed-size window lays out once, possibly before the host's first prepare.
    showStereoLinkForChannelCount();
}

void VelvraGui::layOutBandEditor()
{
    bandToggle->setBounds (154, 6, 65, 24);
    bandToggle->enableHalo();

    // No arc colour is set here, since it depends on the selected band and comes from
    // setBandParameters().
    const std::pair<VelvraKnob*, KnobPlace> knobs[] = { { bandKnob1.get(), { 186, 72, 24, 6 } },
                                                        { bandKnob2.get(), { 186, 148, 24, 6 } },
                                                        { bandKnob3.get(), { 186, 223, 24, 6 } } };
    for (auto [knob, where] : knobs)
    {
        place (*knob, where);
        knob->updateLayout();
    }
}

void VelvraGui::layOutOutputControls()
{
    // Each caption ends where its slider begins: 274 + 16 = 290 for wet and 310 + 16 = 326 for
    // trim.
    wetCaption->setBounds (161, 274, 50, 16);
    place (*wetSlider, { 161, 290, 50, 16 });
    trimCaption->setBounds (161, 310, 50, 16);
    place (*trimSlider, { 161, 326, 50, 16 });

    const auto& p = processor.getVelvraParameters();
    const std::tuple<VelvraToggle*, int, AudioParamChoiceSync*> toggles[] = { { deltaToggle.get(), 350, p.delta },
                                                                              { bypassToggle.get(), 368, p.bypass } };
    for (auto [toggle, y, parameter] : toggles)
    {
        toggle->setBounds (154, y, 65, 20);
        toggle->setOnColour (outputToggleOn);
        toggle->setOffColour (outputToggleOff);
        // Binds the same parameter as the constructor did, again at every layout.
        toggle->setParameter (parameter);
    }
}

void VelvraGui::setBandParameters (AudioParamFloatSync* frequency, AudioParamFloatSync* second,
                                   AudioParamFloatSync* third, AudioParamChoiceSync* onOff,
                                   const juce::Colour& bandColour)
{
    // All three knobs are rebound, also to null, so none goes on editing the band selected before.
    // For a shelf, third is null: knob 3 loses its parameter, keeps its last arc colour, and its
    // shadow is hidden below.
    const std::pair<VelvraKnob*, AudioParamFloatSync*> knobs[] = { { bandKnob1.get(), frequency },
                                                                   { bandKnob2.get(), second },
                                                                   { bandKnob3.get(), third } };
    for (auto [knob, parameter] : knobs)
        knob->bindParameter (parameter);

    bandToggle->setParameter (onOff);

    for (auto [knob, parameter] : knobs)
        if (parameter != nullptr)
            knob->setArcColour (bandColour);

    backdrop->getKnobShadow (bandKnob3Shadow).setVisible (third != nullptr);
    backdrop->repaint();

    if (onOff != nullptr)
    {
        // On and off get the same colour, so the colour shows which band is selected, not whether
        // it is switched on.
        bandToggle->setColours (bandColour, bandColour);
        bandToggle->repaint();
    }
}

// The positions match the three float parameters of setBandParameters(), so a change of order
// there has to be made here and in the handles' captions too.
void VelvraGui::setBandCaptions (juce::String first, juce::String second, juce::String third)
{
    bandKnob1->setCaption (first);
    bandKnob2->setCaption (second);
    bandKnob3->setCaption (third);
}

} // namespace velvra
