// Whether a component's window can be seen. JUCE counts an embedded window as showing while the
// host has hidden or minimised the window around it, so the X server is asked instead.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class WindowVisibility
{
public:
    /** True when the component is in a window that cannot be seen now: the component or a parent
        is invisible, or its window or a window around it is unmapped (not X's "viewable"). A
        component without a window (painted into an image) is not hidden; nor is one whose
        window the X server cannot be asked about. The server's answer is reused for a few
        milliseconds, so that every widget of a window may ask on each of its ticks. */
    // [message thread]
    static bool isHidden (const juce::Component& component);

    // How long an answer from the X server is reused: less than a widget's tick.
    static constexpr juce::uint32 answerLifetimeMs = 15;
};

} // namespace velvra
