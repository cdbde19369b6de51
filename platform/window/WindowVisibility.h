// Whether a component's window can be seen. JUCE counts an embedded window as showing while the
// host has hidden or minimised the window around it, so the X server is asked instead.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class WindowVisibility
{
public:
    /** True when the component and its parents are visible, it has a window, and that window
        and every window around it are mapped (X's "viewable"). When the X server cannot be
        asked, a visible component with a window counts as on screen. */
    // [message thread]
    static bool isOnScreen (const juce::Component& component);
};

} // namespace velvra
