/*
 * Sets the overlays' colours and embedded font once in the constructor; the drawing and font
 * methods then read from those. Toggle buttons go through a small chain: drawToggleButton steps a
 * hover value, enlarges the box by it and hands that box to drawTickBox. The hover value is stored
 * in each component's own properties, so one look can serve many buttons without mixing up their
 * animations. The tree's folder icon is the one resource loaded later, when it is first drawn.
 */
#include "MenuLookAndFeel.h"

#include "Alpha.h"
#include "FlatButton.h"

#include <BinaryData.h>

namespace velvra
{

const juce::Identifier MenuLookAndFeel::hoverProperty { "animation" };

namespace
{
juce::Font makeMenuFont()
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (BinaryData::menufont_ttf, BinaryData::menufont_ttfSize));
}
} // namespace

juce::Colour MenuLookAndFeel::getMenuTextColour()
{
    // Each channel moves 5 % of the way from 255 to the grey's: red ends near 247, as 255 - 0.05 x
    // (255 - 94).
    return juce::Colours::white.interpolatedWith (juce::Colour (buttonColour), 0.05f);
}

MenuLookAndFeel::MenuLookAndFeel() : menuFont (makeMenuFont())
{
    setColourTable();
}

void MenuLookAndFeel::setColourTable()
{
    const auto text = getMenuTextColour();
    const auto accent = juce::Colour (accentColour);
    const auto panel = juce::Colour (panelColour);

    // These are defaults for the whole look: a component that sets its own colour for an id still
    // overrides the entry here. Both tree row colours have zero alpha, so the panel colour behind
    // them shows through evenly.
    const std::pair<int, juce::Colour> table[] = {
        { juce::TextButton::buttonColourId, juce::Colour (buttonColour) },
        { juce::TextButton::buttonOnColourId, accent },
        { juce::TextButton::textColourOffId, text },
        { juce::TextButton::textColourOnId, text },
        { juce::TextEditor::backgroundColourId, juce::Colour (darkFieldColour) },
        { juce::TextEditor::textColourId, text },
        { juce::TextEditor::highlightColourId, withAlphaFraction (juce::Colours::white, 0.1f) },
        { juce::TextEditor::highlightedTextColourId, text },
        { juce::TextEditor::outlineColourId, juce::Colours::transparentBlack },
        { juce::TextEditor::focusedOutlineColourId, accent },
        { juce::Label::textColourId, text },
        { juce::ToggleButton::textColourId, text },
        { juce::ToggleButton::tickColourId, accent },
        { juce::TreeView::backgroundColourId, panel },
        { juce::TreeView::selectedItemBackgroundColourId, accent },
        { juce::TreeView::oddItemsColourId, panel.withAlpha (0.0f) },
        { juce::TreeView::evenItemsColourId, panel.withAlpha (0.0f) },
        { juce::ScrollBar::thumbColourId, withAlphaFraction (juce::Colours::white, 0.3f) },
    };

    for (const auto& [id, colour] : table)
        setColour (id, colour);
}

juce::Typeface::Ptr MenuLookAndFeel::getTypefaceForFont (const juce::Font&)
{
    // The requested font is ignored and the menu face is returned. The height given here has no
    // effect on the result, because a typeface carries no size.
    return getMenuFont (15.0f).getTypefacePtr();
}

juce::Path MenuLookAndFeel::getCrossShape (float height)
{
    juce::Path cross;
    cross.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, 0.05f);
    cross.addLineSegment ({ 0.0f, 1.0f, 1.0f, 0.0f }, 0.05f);
    // The two diagonals of a unit square are scaled in proportion and centred in a box twice as
    // wide as it is high. For a height of 20 the box is 40 x 20 and the cross covers x from 10 to
    // 30.
    cross.applyTransform (cross.getTransformToScaleToFit (0.0f, 0.0f, 2.0f * height, height, true, juce::Justification::centred));
    return cross;
}

void MenuLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                            bool isMouseOverButton, bool isButtonDown)
{
    drawFlatButtonBackground (g, button, backgroundColour, isMouseOverButton, isButtonDown);
}

juce::Font MenuLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 20 px button gets a 12 px font; from 25 px upward the limit of 15 holds.
    return getMenuFont (juce::jmin (0.6f * (float) buttonHeight, 15.0f));
}

float MenuLookAndFeel::stepHoverAnimation (juce::Component& component, bool active, float riseRate, float fallRate)
{
    auto& properties = component.getProperties();

    // A component seen for the first time starts at rest, so the read below always finds a number.
    if (! properties.contains (hoverProperty))
        properties.set (hoverProperty, 0.0);

    const auto target = active ? 1.0f : 0.0f;
    const auto rate = active ? riseRate : fallRate;
    // Each step covers the fraction rate of the remaining distance. With the toggle button's
    // rates, hovering gives 0, 0.6, 0.84, and leaving then gives 0.588. Rates must stay within
    // 0..1 to keep the value in that range too.
    const auto value = (float) (double) properties[hoverProperty] * (1.0f - rate) + rate * target;
    properties.set (hoverProperty, (double) value);
    return value;
}

void MenuLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton, bool isButtonDown)
{
    // From 0 at rest to nearly 2 px while hovered; it also sets the strength of the white wash
    // below, up to 6 %.
    const auto grow = 2.0f * stepHoverAnimation (button, isMouseOverButton, 0.6f, 0.3f);
    const auto height = (float) button.getHeight();

    g.fillAll (withAlphaFraction (juce::Colours::white, 0.03f * grow));

    const auto fontSize = juce::jmin (15.0f, 0.75f * height);
    const auto tickWidth = 1.2f * fontSize;

    // The origin moves back by grow while the size gains twice that, so the box swells around a
    // fixed centre. With an 18 px tick width it goes from 18 x 18 at (6, 3) toward 22 x 22 at (4,
    // 1).
    drawTickBox (g, button, 6.0f - grow, 3.0f - grow, tickWidth + 2.0f * grow, tickWidth + 2.0f * grow,
                 button.getToggleState(), button.isEnabled(), isMouseOverButton, isButtonDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (getMenuFont (fontSize));

    // This replaces the alpha of the current colour, so it has to follow setColour.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Measured from the resting tick width, not the grown one, so the text stays still during the
    // hover animation.
    const auto textX = (int) tickWidth + 12;
    g.drawFittedText (button.getButtonText(), textX, 0, button.getWidth() - textX - 2, button.getHeight(),
                      juce::Justification::centredLeft, 10, 0.0f);
}

void MenuLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                   bool ticked, bool isEnabled, bool, bool)
{
    // Drawn in a 9 x 9 unit square stretched over the box, so the box can grow while hovered.
    const auto toBox = juce::AffineTransform::scale (w / 9.0f, h / 9.0f).translated (x, y);

    juce::Path box;
    box.addRoundedRectangle (1.0f, 2.0f, 6.0f, 6.0f, 0.1f);
    // The colours come from the look itself, so a colour set on a single button changes its text
    // but not its tick box.
    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.strokePath (box, juce::PathStrokeType (0.5f), toBox);

    if (ticked)
    {
        juce::Path dot;
        // The dot's centre is (4, 5), the same as that of the 6 x 6 box starting at (1, 2).
        dot.addEllipse (2.7f, 3.7f, 2.6f, 2.6f);
        g.setColour (isEnabled ? findColour (juce::ToggleButton::tickColourId) : juce::Colour (disabledTickColour));
        g.fillPath (dot, toBox);
    }
}

void MenuLookAndFeel::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                juce::Colour, bool, bool)
{
    // If the image can't be parsed the pointer stays null: nothing is drawn and the next call
    // tries again.
    if (folderIcon == nullptr)
    {
        folderIcon = juce::Drawable::createFromImageData (BinaryData::folder_svg, BinaryData::folder_svgSize);

        if (folderIcon == nullptr)
            return;

        // Recoloured once, before the icon is reused; only the parts drawn in black change.
        folderIcon->replaceColour (juce::Colours::black, withAlphaFraction (juce::Colours::white, 0.4f));
    }

    const auto target = area.withSizeKeepingCentre (area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    folderIcon->drawWithin (g, target, juce::RectanglePlacement::centred, 1.0f);
}

juce::Font MenuLookAndFeel::getAlertWindowFont()
{
    return getMenuFont (15.0f);
}

juce::Font MenuLookAndFeel::getLabelFont (juce::Label& label)
{
    // Keeps the height the label asked for and swaps only the typeface.
    return getMenuFont (label.getFont().getHeight());
}

} // namespace velvra
