// The parameter knob.
#include "VelvraKnob.h"

#include "Animation.h"
#include "AudioParamFloatSync.h"
#include "PointerPosition.h"
#include "RestWhileHidden.h"

#include "look/Alpha.h"

namespace velvra
{

namespace
{

constexpr float captionFontHeight = 12.0f;
constexpr float valueFontHeight = 12.0f;
constexpr float valueLabelWidth = 50.0f;
// The value label is 50 wide, so even a tiny knob leaves it a margin of 5 on either side.
constexpr float minimumWidth = 60.0f;

// One unit of wheel delta moves a quarter of the range.
constexpr float wheelStep = 0.25f;

// The ring sweeps 270 degrees, from 7:30 to 4:30 on a clock face.
constexpr float arcStart = -2.3561945f;
constexpr float arcEnd = 2.3561945f;
constexpr double arcSweep = 4.71238898038469;

// Easing stops within these distances: a settled knob requests no repaints.
constexpr float ringEasing = 0.5f;
constexpr float ringSnap = 0.05f;
constexpr float valueSnap = 0.01f;

const juce::Colour bodyColour { 0xff3f3f3f };
const juce::Colour trackColour { 0x33ffffff };
const juce::Colour unboundArcColour { 0x7fc8c8c8 };
const juce::Colour editingColour { 0xff9dbbc8 };

// The cast drops the fraction toward zero rather than rounding down: 47.9 gives 47 and -3.7 gives
// -3.
int truncated (float value) noexcept
{
    return (int) value;
}

} // namespace

// Sets up the two labels, then leaves text and visibility to bindParameter. The geometry is still
// unset here: diameter, ring width and centre must be given, then updateLayout called, before the
// knob has bounds and a shaded body.
VelvraKnob::VelvraKnob (AudioParamFloatSync* boundParameter) : parameter (boundParameter)
{
    startTimer (animationTickMs);

    const auto font = getFont();
    captionLabel.setFont (font.withHeight (captionFontHeight).withExtraKerningFactor (0.02f));
    captionLabel.setJustificationType (juce::Justification::centredTop);
    captionLabel.setColour (juce::Label::textColourId, juce::Colour (0x993f3f3f));
    captionLabel.setEditable (false);
    addAndMakeVisible (captionLabel);

    valueLabel.setFont (font.withHeight (valueFontHeight));
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setColour (juce::Label::backgroundColourId, withAlphaFraction (juce::Colours::white, 0.3f));
    valueLabel.setColour (juce::Label::textColourId, withAlphaFraction (bodyColour, 0.7f));
    // A single click does not open the editor, a double-click does, and losing the focus keeps the
    // typed text instead of discarding it.
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, editingColour);
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::white);
    valueLabel.setColour (juce::TextEditor::highlightColourId, editingColour);
    valueLabel.setColour (juce::TextEditor::highlightedTextColourId, bodyColour);
    addAndMakeVisible (valueLabel);

    // Taken straight from the parameter, so a new knob starts at its value and does not sweep up
    // from 0.
    shownValue = parameter != nullptr ? parameter->getValue() : 0.0f;

    // Editing is opened by the value label itself; the knob never holds the keyboard.
    for (auto* c : std::initializer_list<juce::Component*> { this, &captionLabel, &valueLabel })
    {
        c->setWantsKeyboardFocus (false);
        c->setMouseClickGrabsKeyboardFocus (false);
    }

    bindParameter (parameter);
    // paint draws into a cached image, so a change to anything it reads shows only after
    // repaint().
    setBufferedToImage (true);
}

VelvraKnob::~VelvraKnob()
{
    valueLabel.removeListener (this);
}

// Leaves shownValue alone: after a rebind the arc glides from the old parameter's position to the
// new one's. The constructor also comes through here, before any press, so drag.end() has to
// accept a call with no drag open.
void VelvraKnob::bindParameter (AudioParamFloatSync* newParameter)
{
    // Comes before the swap, so the gesture is closed while its own parameter is still the bound
    // one.
    drag.end();
    parameter = newParameter;
    const bool bound = parameter != nullptr;

    if (bound)
        captionLabel.setText (parameter->getName (64), juce::dontSendNotification);

    captionLabel.setVisible (bound);
    valueLabel.setVisible (bound);
    refreshValueText();
    setVisible (bound);
    repaint();
}

void VelvraKnob::setArcColour (juce::Colour colour)
{
    arcColour = colour;
    repaint();
}

void VelvraKnob::setCaption (const juce::String& text)
{
    captionLabel.setText (text, juce::dontSendNotification);
}

void VelvraKnob::setDiameter (float newDiameter)
{
    // Only stored; bounds, labels and shading follow at the next updateLayout.
    diameter = newDiameter;
}

void VelvraKnob::setRingWidth (float width)
{
    // The drawn width jumps to the new rest width; easing applies only between rest and hover. A
    // width of 10 gives a hover width of 11.
    ringWidth = baseRingWidth = width;
    hoverRingWidth = width + ringGrowth;
}

void VelvraKnob::setCentre (float x, float y)
{
    centreInParent = { x, y };
}

void VelvraKnob::updateLayout()
{
    // Room is reserved for the hover width, so the ring can grow without being clipped. With
    // diameter 40 and ring width 10, wh is 11, the width is 22 + 40 + 2 = 64 and the height is 32
    // + 22 + 40 + 2 - 2 = 94.
    const auto d = diameter, wh = hoverRingWidth, hc = captionHeight;
    const auto width = juce::jmax (2.0f * wh + d + 2.0f, minimumWidth);
    const auto height = 2.0f * hc + 2.0f * wh + d + gap + valueOffset;

    // Has to precede the line that sets centre, which reads getWidth().
    setBounds (truncated (centreInParent.x - width / 2.0f), truncated (centreInParent.y - (d / 2.0f + wh + hc + gap)),
               truncated (width), truncated (height));
    captionLabel.setBounds (0, 0, truncated (width), truncated (hc));

    // The disc sits on the base ring width, so it lands one ring growth above the centre asked for.
    centre = { (float) getWidth() * 0.5f, hc + gap + d / 2.0f + baseRingWidth };

    valueLabel.setBounds (truncated ((width - valueLabelWidth) / 2.0f), truncated (d / 2.0f + centre.y + ringWidth + valueOffset),
                          (int) valueLabelWidth, truncated (hc));
    valueLabel.toFront (false);
    // Clicks on the value must reach the label and its editor: a double-click that fell through to
    // the knob would reset the parameter instead of opening the text.
    valueLabel.setInterceptsMouseClicks (true, true);

    // A radial gradient, slightly darker in the middle and lighter at the rim, with the plain body
    // colour at 60% of the radius.
    bodyGradient = juce::ColourGradient (bodyColour.interpolatedWith (juce::Colours::black, 0.05f), centre,
                                         bodyColour.interpolatedWith (juce::Colours::white, 0.05f),
                                         centre.translated (d / 2.0f, 0.0f), true);
    bodyGradient.addColour (0.6, bodyColour);
}

void VelvraKnob::paint (juce::Graphics& g)
{
    // The stroke is centred on this radius, so its inner edge always meets the disc and the ring
    // grows outward only. Diameter 40 and width 10 give 25, a band from 20 to 30.
    const auto radius = (ringWidth + diameter) / 2.0f;
    const juce::PathStrokeType stroke (ringWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (radius > 0.0f)
    {
        juce::Path track;
        track.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, arcStart, arcEnd, true);
        g.setColour (trackColour);
        g.strokePath (track, stroke);

        const bool bound = parameter != nullptr;
        // Maps 0..1 onto the sweep: 0 gives -2.356, 0.25 gives -1.178, 0.5 gives 0 (straight up)
        // and 1 gives 2.356. Without a parameter the arc is full.
        const auto end = bound ? (float) ((double) shownValue * arcSweep + (double) arcStart) : arcEnd;
        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, arcStart, end, true);
        g.setColour (bound ? arcColour : unboundArcColour);
        g.strokePath (arc, stroke);
    }

    // The body's shading is made by updateLayout; a knob shown before that has no body yet.
    if (bodyGradient.getNumColours() == 0)
        return;

    g.setGradientFill (bodyGradient);
    // Drawn after the ring and half a pixel larger on each side, so it overlaps the ring's inner
    // edge and leaves no gap.
    g.fillEllipse (centre.x - diameter / 2.0f - 0.5f, centre.y - diameter / 2.0f - 0.5f, diameter + 1.0f, diameter + 1.0f);
}

void VelvraKnob::mouseDown (const juce::MouseEvent& event)
{
    if (parameter == nullptr)
        return;

    drag.begin (*parameter, event);
    if (event.mods.isAltDown())
        repaint();

    // Read after drag.begin, so a value changed by the press itself is already included.
    shownValue = parameter->getValue();
}

void VelvraKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (const auto value = drag.moveTo (event))
    {
        // Set directly, not eased, so the arc stays with the hand. An empty result changes
        // nothing.
        shownValue = *value;
        repaint();
    }
}

void VelvraKnob::mouseUp (const juce::MouseEvent&)
{
    drag.end();
}

void VelvraKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (parameter == nullptr)
        return;

    // JUCE sends the double-click after the second mouse-up, so the drag is already closed.
    // shownValue is untouched, and the timer glides the arc to the default.
    writeToHost (*parameter, parameter->getDefaultValue());
    repaint();
}

void VelvraKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (parameter == nullptr)
        return;

    if (const auto value = writeWheelMove (*parameter, wheel, wheelStep))
    {
        shownValue = *value;
        repaint();
    }
}

void VelvraKnob::visibilityChanged()
{
    // A hidden knob gets no mouse-up: its drag ends now.
    if (! isVisible())
        drag.end();
}

void VelvraKnob::timerCallback()
{
    // Must come before the early return below. A knob hidden through its parent gets no
    // visibilityChanged, so this check is what ends its drag.
    drag.endIfHidden (*this);
    if (restsWhileHidden (*this, *this))
        return;

    easeRingWidth();

    // Refreshing during an edit would overwrite what the user is typing.
    if (! valueLabel.isBeingEdited())
        refreshValueText();

    easeShownValue();
}

void VelvraKnob::easeRingWidth()
{
    const auto pointer = PointerPosition::relativeTo (*this).toFloat();
    // Tests against the full hover width, not the animated one, so the zone stays put while the
    // ring grows and the ring cannot flicker at its edge.
    const auto over = pointer.getDistanceFrom (centre) < diameter / 2.0f + hoverRingWidth;

    // An open drag keeps the ring wide even when the pointer has left the knob.
    if (easeToward (ringWidth, over || drag.isOpen() ? hoverRingWidth : baseRingWidth, ringEasing, ringSnap))
        repaint();
}

void VelvraKnob::easeShownValue()
{
    if (parameter != nullptr && easeToward (shownValue, parameter->getValue(), valueEasing, valueSnap))
        repaint();
}

void VelvraKnob::refreshValueText()
{
    // Sent without notification, so this refresh never comes back through labelTextChanged as if
    // it had been typed.
    if (parameter != nullptr)
        valueLabel.setText (parameter->getText (parameter->getValue(), 5) + " " + parameter->getLabel(),
                            juce::dontSendNotification);
}

void VelvraKnob::labelTextChanged (juce::Label* label)
{
    if (label != &valueLabel)
        return;

    if (parameter != nullptr)
        if (const auto value = valueForTypedText (*parameter, valueLabel.getText()))
            writeToHost (*parameter, *value);

    // Accepted or not, the label shows the parameter's own text again at once.
    refreshValueText();
}

} // namespace velvra
