// The on/off toggle.
#include "VelvraToggle.h"

#include "Animation.h"
#include "AudioParamChoiceSync.h"
#include "ParameterEdit.h"
#include "PointerPosition.h"
#include "RestWhileHidden.h"

namespace velvra
{

namespace
{

constexpr int captionWidth = 50;
// Smaller steps of the disc are not worth a repaint; the easing itself never snaps.
constexpr float repaintStep = 0.2f;

const juce::Colour haloColour { 0x66ffffff };
const juce::Colour captionColour { 0xb33f3f3f };

bool isOn (const juce::AudioProcessorParameter& parameter)
{
    return parameter.getValue() > 0.5f;
}

} // namespace

VelvraToggle::VelvraToggle (AudioParamChoiceSync* boundParameter) : parameter (boundParameter)
{
    startTimer (animationTickMs);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void VelvraToggle::setParameter (AudioParamChoiceSync* newParameter)
{
    parameter = newParameter;
}

void VelvraToggle::setOnColour (juce::Colour colour)
{
    onColour = colour;
    repaint();
}

void VelvraToggle::setOffColour (juce::Colour colour)
{
    offColour = colour;
    repaint();
}

void VelvraToggle::setColours (juce::Colour on, juce::Colour off)
{
    onColour = on;
    offColour = off;
    repaint();
}

void VelvraToggle::enableHalo()
{
    haloEnabled = true;
    repaint();
}

juce::Point<int> VelvraToggle::getDiscCentre() const noexcept
{
    return { (int) (hoverDiscSize * 0.5f + margin), getHeight() / 2 };
}

void VelvraToggle::paint (juce::Graphics& g)
{
    if (parameter == nullptr)
        return;

    const auto c = getDiscCentre().toFloat();

    if (haloEnabled)
    {
        g.setColour (haloColour);
        g.fillEllipse (juce::Rectangle<float> (haloSize, haloSize).withCentre (c));
    }

    if (isOn (*parameter))
    {
        g.setColour (onColour);
        g.fillEllipse (juce::Rectangle<float> (discSize, discSize).withCentre (c));
    }
    else
    {
        // The outline is stroked inside the disc's size, on the middle of the ring.
        g.setColour (offColour);
        g.drawEllipse (juce::Rectangle<float> (discSize - ringWidth, discSize - ringWidth).withCentre (c), ringWidth);
    }

    g.setColour (captionColour);
    g.setFont (captionFont);
    g.drawText (parameter->getName (10), juce::Rectangle<int> ((int) (textGap + hoverHaloSize), 0, captionWidth, getHeight()),
                juce::Justification::centredLeft, true);
}

void VelvraToggle::resized()
{
    captionFont = getLookAndFeel().getLabelFont (*this);
}

void VelvraToggle::mouseDown (const juce::MouseEvent&)
{
    // Only a press on the disc counts, as the timer last saw the pointer; the caption is inert.
    if (parameter == nullptr || ! hovered)
        return;

    writeToHost (*parameter, isOn (*parameter) ? 0.0f : 1.0f);
    repaint();
}

void VelvraToggle::timerCallback()
{
    if (restsWhileHidden (*this, *this))
        return;

    // The hover circle is centred at (c, c) whatever the height, as the disc is in a 2c-high toggle.
    const auto c = (float) getDiscCentre().x;
    const auto pointer = PointerPosition::relativeTo (*this).toFloat();
    const auto distance = (int) pointer.getDistanceFrom ({ c, c });
    hovered = (float) distance < hoverHaloSize * 0.5f;

    const auto previousDisc = discSize;
    easeToward (discSize, hovered ? hoverDiscSize : restDiscSize, easing, 0.0f);

    if (haloEnabled)
        easeToward (haloSize, hovered ? hoverHaloSize : hoverDiscSize, easing, 0.0f);

    if (std::abs (discSize - previousDisc) >= repaintStep)
        repaint();
}

} // namespace velvra
