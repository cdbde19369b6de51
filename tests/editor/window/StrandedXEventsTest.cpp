// X events that a round trip has read off the connection into Xlib's queue, where JUCE's event
// loop does not look, still reach their window: here a window manager's close request, stranded
// the way OpenGL's buffer swaps strand a typed key.
#include "../../WaitFor.h"
#include "../MessageLoop.h"

// GoogleTest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "StrandedXEvents.h"

namespace velvra::test
{
namespace
{

struct CloseRequestCounter : juce::Component
{
    CloseRequestCounter()
    {
        setBounds (0, 0, 100, 100);
        addToDesktop (0);
    }

    void userTriedToCloseWindow() override { ++closeRequests; }

    int closeRequests = 0;
};

int eventsInXlibsQueue()
{
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    return juce::X11Symbols::getInstance()->xEventsQueued (juce::XWindowSystem::getInstance()->getDisplay(), QueuedAlready);
}

// Sends the close request from a connection of its own, as a window manager does, then makes a
// round trip on JUCE's connection: the reply comes after the event, so Xlib reads both.
void strandCloseRequest (const juce::Component& window)
{
    auto* x = juce::X11Symbols::getInstance();
    auto* manager = x->xOpenDisplay (nullptr);
    ASSERT_NE (manager, nullptr);

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (::Window) (juce::pointer_sized_uint) window.getWindowHandle();
    event.xclient.message_type = x->xInternAtom (manager, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) x->xInternAtom (manager, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // No event mask: the event goes to the client that created the window, JUCE.
    x->xSendEvent (manager, event.xclient.window, False, NoEventMask, &event);
    x->xSync (manager, False);
    x->xCloseDisplay (manager);

    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
}

TEST (StrandedXEvents, AnEventLeftInXlibsQueueReachesItsWindow)
{
    CloseRequestCounter window;
    strandCloseRequest (window);
    ASSERT_GT (eventsInXlibsQueue(), 0) << "the close request was not stranded";
    ASSERT_EQ (window.closeRequests, 0);

    StrandedXEvents::dispatch();
    EXPECT_EQ (window.closeRequests, 1);
    EXPECT_EQ (eventsInXlibsQueue(), 0);

    // With nothing waiting, it does nothing.
    StrandedXEvents::dispatch();
    EXPECT_EQ (window.closeRequests, 1);
}

TEST (StrandedXEvents, TheWatchHandlesThemOnItsOwn)
{
    CloseRequestCounter window;
    const StrandedXEvents watch { 10 };
    strandCloseRequest (window);

    EXPECT_TRUE (waitFor ([&] { return window.closeRequests == 1; }, dispatchAMoment));
}

} // namespace
} // namespace velvra::test
