// The look of the editor's overlays (preset browser, menu frame and its pages): a dark grey
// palette with a blue accent, the light menu typeface, flat buttons, a tick box that grows
// while hovered and a folder icon in the tree's open/close box.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class MenuLookAndFeel : public juce::LookAndFeel_V3
{
public:
    static constexpr juce::uint32 accentColour = 0xff75a8bd;
    static constexpr juce::uint32 buttonColour = 0xff5e5f5f;
    static constexpr juce::uint32 darkFieldColour = 0xff383838;
    static constexpr juce::uint32 panelColour = 0xff3f3f3f;
    static constexpr juce::uint32 disabledTickColour = 0xff808080;

    /** Almost white, pulled a little toward the button grey so it never glares on the panels. */
    static juce::Colour getMenuTextColour();

    /** The component property under which a toggle button keeps its hover value (0..1). */
    static const juce::Identifier hoverProperty;

    MenuLookAndFeel();

    /** The menu font at the given height. */
    juce::Font getMenuFont (float height) const { return menuFont.withHeight (height); }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Path getCrossShape (float height) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;

    juce::Font getAlertWindowFont() override;
    juce::Font getLabelFont (juce::Label&) override;

    /** Moves the component's hover value a step toward 1 while active, toward 0 otherwise, and
        returns it. It moves once per call, that is once per paint. */
    static float stepHoverAnimation (juce::Component&, bool active, float riseRate, float fallRate);

private:
    void setColourTable();

    std::unique_ptr<juce::Drawable> folderIcon; // parsed on first use, then kept
    juce::Font menuFont;
};

} // namespace velvra
