// Turning the message loop in tests that wait for a callback: each step handles what is there and
// returns, messages or not, so a wait made of such steps ends at its hang guard.
#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velvra::test
{

inline void dispatchAllMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

inline void dispatchAMoment()
{
    dispatchAllMessages();
    juce::Thread::sleep (1);
}

} // namespace velvra::test
