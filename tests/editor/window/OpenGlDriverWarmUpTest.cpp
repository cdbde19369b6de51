// Loading the OpenGL driver ahead: the callback comes on the message thread once, and never for a
// loader that is gone (the editor closed before the driver was in).
#include "OpenGlDriverWarmUp.h"

#include "../../WaitFor.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace velvra::test
{
namespace
{

TEST (OpenGlDriverWarmUp, CallsBackOnceOnTheMessageThreadAndNeverWhenGone)
{
    int goneCalls = 0;
    {
        // Gone at once: its loading ends, and its message is posted, before the next one starts.
        const OpenGlDriverWarmUp gone ([&] { ++goneCalls; });
    }

    int calls = 0;
    bool onMessageThread = false;
    const OpenGlDriverWarmUp warmUp ([&] {
        ++calls;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });
    EXPECT_FALSE (warmUp.isDone());

    // Messages come in the order they were posted: the gone loader's has been handled by then.
    ASSERT_TRUE (waitFor ([&] { return calls > 0; }, [] { juce::dispatchNextMessageOnSystemQueue (false); }));
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (onMessageThread);
    EXPECT_TRUE (warmUp.isDone());
    EXPECT_EQ (goneCalls, 0);
}

} // namespace
} // namespace velvra::test
