// Loading the OpenGL driver ahead: every editor waiting for the load is called back once on the
// message thread, one that is gone never, and one that comes once the driver is in is done at once.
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

struct Calls
{
    int count = 0;
    bool allOnMessageThread = true;

    std::function<void()> callback()
    {
        return [this] {
            ++count;
            allOnMessageThread = allOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        };
    }
};

void dispatchAllMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

TEST (OpenGlDriverWarmUp, WaitingEditorsAreCalledBackOnceAndOneGoneNever)
{
    Calls gone;
    {
        // The only one, gone at once: its load ends before the next one starts.
        const OpenGlDriverWarmUp warmUp (gone.callback());
    }

    Calls first, second;
    const OpenGlDriverWarmUp one (first.callback());
    const OpenGlDriverWarmUp two (second.callback());
    EXPECT_FALSE (one.isDone());
    EXPECT_FALSE (two.isDone());

    ASSERT_TRUE (waitFor ([&] { return first.count > 0; }, [] { juce::dispatchNextMessageOnSystemQueue (false); }));
    dispatchAllMessages();

    EXPECT_EQ (first.count, 1);
    EXPECT_EQ (second.count, 1);
    EXPECT_TRUE (first.allOnMessageThread && second.allOnMessageThread);
    EXPECT_TRUE (one.isDone() && two.isDone());
    EXPECT_EQ (gone.count, 0);

    // The driver is in: a new editor needs no callback.
    Calls later;
    const OpenGlDriverWarmUp three (later.callback());
    EXPECT_TRUE (three.isDone());
    dispatchAllMessages();
    EXPECT_EQ (later.count, 0);
}

} // namespace
} // namespace velvra::test
