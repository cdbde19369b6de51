// A text field showing the current choice of a choice parameter; a click opens a menu of the
// choices and writes the one picked. Its white background brightens under the pointer and
// flashes on a click.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class AudioParamChoiceSync;

class VelvraSelector : public juce::Label,
                       private juce::Timer
{
public:
    // [message thread] Bound for life to a parameter that outlives the selector.
    explicit VelvraSelector (AudioParamChoiceSync& parameter);
    // Closes a menu still open: its look goes with the selector.
    ~VelvraSelector() override;

    // [message thread] The menu's items, in order, with ids from 1.
    void setChoices (const juce::StringArray& choices);

    bool isMenuOpen() const noexcept { return menuOpen; }
    float getBackgroundAlpha() const noexcept { return backgroundAlpha; }
    const juce::PopupMenu& getMenu() const noexcept { return menu; }

    void mouseDown (const juce::MouseEvent& event) override;

    // [message thread] The menu's answer: the picked item's id, 0 when it was dismissed.
    void menuClosed (int result);

    // [message thread] One animation step; public so that tests can step it.
    void timerCallback() override;

private:
    void showMenu();

    juce::LookAndFeel_V3 menuLook;
    juce::StringArray choices;
    juce::PopupMenu menu;
    AudioParamChoiceSync& parameter;
    bool menuOpen = false;
    float backgroundAlpha = 0.3f;
    const float restAlpha = 0.3f;
    const float hoverAlpha = 0.5f;
    const float pressAlpha = 0.6f;
    const float easing = 0.4f;
};

} // namespace velvra
