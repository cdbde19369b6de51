// The number slider.
#include "NumberSlider.h"

#include "Animation.h"
#include "AudioParamFloatSync.h"
#include "PointerPosition.h"
#include "RestWhileHidden.h"

#include "look/Alpha.h"

namespace velvra
{

namespace
{

constexpr float restAlpha = 0.3f;
constexpr float alphaEasing = 0.4f;
constexpr float alphaSnap = 0.02f;
constexpr float wheelStep = 0.1f;

const juce::Colour grey { 63, 63, 63 };

} // namespace

NumberSlider::NumberSlider (AudioParamFloatSync& boundParameter) : parameter (boundParameter)
{
    startTimer (animationTickMs);

    // Editing starts only from a double-click (or a typed digit); the field keeps no focus itself.
    setEditable (false, true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::focusContainer);

    setJustificationType (juce::Justification::centred);
    setBorderSize (juce::BorderSize<int> (2));
    refreshText (false);
}

void NumberSlider::applyColours()
{
    setColour (juce::Label::textColourId, juce::Colour (0xb33f3f3f));
    setColour (juce::Label::backgroundColourId, withAlphaFraction (grey, backgroundAlpha));
    setColour (juce::Label::outlineWhenEditingColourId, withAlphaFraction (grey, hoverAlpha));
}

void NumberSlider::setHoverAlpha (float alpha)
{
    hoverAlpha = juce::jlimit (0.0f, 1.0f, alpha);
}

void NumberSlider::mouseDown (const juce::MouseEvent& event)
{
    drag.begin (parameter, event);
}

void NumberSlider::mouseDrag (const juce::MouseEvent& event)
{
    drag.moveTo (event);
}

void NumberSlider::mouseUp (const juce::MouseEvent&)
{
    drag.end();
}

void NumberSlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    writeWheelMove (parameter, wheel, wheelStep);
}

void NumberSlider::visibilityChanged()
{
    // A hidden field gets no mouse-up (the panel hides the stereo-link field for mono buses).
    if (! isVisible())
        drag.end();
}

bool NumberSlider::keyPressed (const juce::KeyPress& key)
{
    if (isBeingEdited())
        return TypedValueLabel::keyPressed (key);

    const auto code = key.getKeyCode();

    if ((code >= '0' && code <= '9') || code == '-')
    {
        showEditor();
        if (auto* editor = getCurrentTextEditor())
        {
            editor->setText (key.getTextDescription(), true);
            // The keys that follow go after this one.
            editor->moveCaretToEnd();
        }
    }

    return true;
}

void NumberSlider::textWasEdited()
{
    if (const auto value = valueForTypedText (parameter, getText()))
        writeToHost (parameter, *value);

    refreshText (true);
}

void NumberSlider::refreshText (bool force)
{
    // Setting the text closes an open editor: what the user is typing is not replaced unasked.
    const auto value = parameter.getValue();
    if (! force && (value == lastShownValue || isBeingEdited()))
        return;

    lastShownValue = value;
    setText (parameter.getText (value, 10) + " " + parameter.getLabel(), juce::dontSendNotification);
}

void NumberSlider::timerCallback()
{
    drag.endIfHidden (*this);
    if (restsWhileHidden (*this, *this))
        return;

    refreshText (false);
    updateHover();
    easeBackground();
}

void NumberSlider::updateHover()
{
    // The open editor lies inside the field, so the field's bounds cover it too.
    if (getLocalBounds().contains (PointerPosition::relativeTo (*this)))
        hovered = true;
    else if (hovered && ! drag.isOpen())
        hovered = false;
}

void NumberSlider::easeBackground()
{
    const auto target = hovered ? hoverAlpha : restAlpha;
    if (backgroundAlpha == target)
        return;

    easeToward (backgroundAlpha, target, alphaEasing, alphaSnap);
    setColour (juce::Label::backgroundColourId, withAlphaFraction (juce::Colours::white, backgroundAlpha));
}

} // namespace velvra
