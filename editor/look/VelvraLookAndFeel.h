// The look of the editor's main panel: every font it hands out comes from the embedded typeface,
// text buttons are drawn flat with their text at the top left, and tooltips get balanced lines.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class VelvraLookAndFeel : public juce::LookAndFeel_V3
{
public:
    VelvraLookAndFeel();

    // [message thread] The embedded typeface at a height; every font of this look is one of these.
    juce::Font getPanelFont (float height) const;

    // Fonts built from a family name are resolved here when this look is the default one. On Linux
    // the system lookup finds installed families only, never the embedded face, so whatever is
    // asked for, the answer is the embedded typeface itself.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool mouseOver, bool buttonDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool mouseOver, bool buttonDown) override;
    juce::Font getLabelFont (juce::Label& label) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    const juce::Typeface::Ptr typeface;
    const juce::Font panelFont;
};

} // namespace velvra
