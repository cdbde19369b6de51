// X events that wait in Xlib's queue where JUCE's event loop does not look.
//
// JUCE's loop wakes for the X connection only when its socket is readable. Any Xlib call that
// waits for a reply (OpenGL's buffer swap on the render thread, a round trip on this thread)
// may read the events that came meanwhile off the socket into Xlib's own queue; they are then
// handled only when the next event arrives. The last key a user types, a return after a
// value, can wait there for good. This watch hands such events to JUCE's own X handler.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

class StrandedXEvents : private juce::Timer
{
public:
    // [message thread] Looks for stranded events every intervalMs while it exists.
    explicit StrandedXEvents (int intervalMs);
    ~StrandedXEvents() override;

    // [message thread] Handles the events waiting in Xlib's queue, if any, as JUCE's loop would
    // had it seen them. Handling them may delete any component, this watch's owner included.
    static void dispatch();

private:
    void timerCallback() override;
};

} // namespace velvra
