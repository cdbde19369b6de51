// The main panel's look.
#include "VelvraLookAndFeel.h"

#include "Alpha.h"
#include "FlatButton.h"

#include "BinaryData.h"

namespace velvra
{

namespace
{

constexpr float labelFontLimit = 15.0f;
constexpr float buttonFontLimit = 32.0f;
constexpr float fontShareOfHeight = 0.8f;

// Tooltips use the framework's plain face rather than the panel's, wrapped to lines of similar
// length no wider than this.
constexpr float tooltipFontHeight = 13.0f;
constexpr float tooltipMaximumWidth = 300.0f;

// Used both to measure and to draw a tooltip, so the two wrap the text identically. The colour has
// no influence on the size.
juce::TextLayout layoutTooltip (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.append (text, juce::Font (tooltipFontHeight), colour);

    juce::TextLayout layout;
    // The huge height means that only the width limits the layout.
    layout.createLayoutWithBalancedLineLengths (attributed, tooltipMaximumWidth, 1.0e7f);
    return layout;
}

} // namespace

// The typeface is declared before the font in the class and so is initialised first, which the
// font needs because it is built from it.
VelvraLookAndFeel::VelvraLookAndFeel()
    : typeface (juce::Typeface::createSystemTypefaceFor (BinaryData::velvrafont_ttf,
                                                         (size_t) BinaryData::velvrafont_ttfSize)),
      panelFont (typeface)
{
    setColour (juce::TextButton::textColourOffId, withAlphaFraction (juce::Colours::white, 0.4f));
    // Fully transparent, so a resting button shows only its text. Contrasting a transparent colour
    // yields a faint white, which makes the body appear while hovered or pressed.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
}

juce::Font VelvraLookAndFeel::getPanelFont (float height) const
{
    return panelFont.withHeight (height);
}

juce::Typeface::Ptr VelvraLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    return typeface;
}

void VelvraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool mouseOver, bool buttonDown)
{
    drawFlatButtonBackground (g, button, backgroundColour, mouseOver, buttonDown);
}

juce::Font VelvraLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return getPanelFont (juce::jmin ((float) buttonHeight * fontShareOfHeight, buttonFontLimit));
}

void VelvraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // The constructor sets only the off colour; the on colour is the base look's unless the button
    // has its own.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // The indent follows the corner size, is halved again on a connected side and never exceeds 60
    // % of the font height. A free 100 x 30 button has a 24 px font and a corner size of 15, so
    // each indent is min (14, 2 + 7) = 9 and 82 px remain for text; a connected side would get 5.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // Left-justified without a vertical flag: the text starts at the top left of its area.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::left, 2, 0.0f);
}

juce::Font VelvraLookAndFeel::getLabelFont (juce::Label& label)
{
    // Sized from the label's bounds; the font set on the label is ignored.
    return getPanelFont (juce::jmin ((float) label.getHeight() * fontShareOfHeight, labelFontLimit));
}

juce::Rectangle<int> VelvraLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                                          juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltip (tipText, juce::Colours::black);
    // 6 px of margin on each side, matching drawTooltip, plus 2 px to spare in the width, which
    // also absorbs the truncation to whole pixels.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 12.0f);
    const auto centre = parentArea.getCentre();

    // Away from the pointer, toward the middle of the parent, so that it rarely needs moving in.
    const auto x = screenPosition.x > centre.x ? screenPosition.x - w - 12 : screenPosition.x + 24;
    // In a 1000 x 800 parent at the origin, a 114 x 40 tip for a pointer at (900, 100) lands at
    // (774, 106): to the left of the pointer and below it.
    const auto y = screenPosition.y > centre.y ? screenPosition.y - h - 6 : screenPosition.y + 6;
    // A tip that would still stick out is moved inside, and shrunk if it is larger than the
    // parent.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void VelvraLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height), 1.0f);
    // Laid out again at the same maximum width rather than the given one, so the line breaks are
    // those that getTooltipBounds measured.
    layoutTooltip (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> (6.0f, 6.0f, (float) width - 12.0f, (float) height - 12.0f));
}

} // namespace velvra
