#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "StrandedXEvents.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace velvra
{

StrandedXEvents::StrandedXEvents (int intervalMs)
{
    startTimer (intervalMs);
}

StrandedXEvents::~StrandedXEvents()
{
    stopTimer();
}

void StrandedXEvents::dispatch()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return;

    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        // QueuedAlready only counts what Xlib holds: it neither reads nor flushes the socket.
        if (juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) == 0)
            return;
        connection = juce::X11Symbols::getInstance()->xConnectionNumber (display);
    }

    // The handler JUCE registered for the connection: it takes every pending event in turn.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
}

void StrandedXEvents::timerCallback()
{
    // Nothing of this object is touched after: handling the events may delete it.
    dispatch();
}

} // namespace velvra
