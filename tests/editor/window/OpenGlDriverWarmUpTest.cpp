// Loading the OpenGL driver ahead, once in a process: every editor waiting for the load is called
// back once on the message thread, one that is gone never, and one that comes once the driver is
// in is done at once.
#include "OpenGlDriverWarmUp.h"

#include "../../WaitFor.h"
#include "../MessageLoop.h"

#include <gtest/gtest.h>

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

TEST (OpenGlDriverWarmUp, WaitingEditorsAreCalledBackOnceAndOneGoneNever)
{
    Calls first, second, gone;
    const OpenGlDriverWarmUp one (first.callback());
    if (one.isDone())
        GTEST_SKIP() << "an earlier test of this process has loaded the driver (CTest runs each test on its own)";

    const OpenGlDriverWarmUp two (second.callback());
    {
        const OpenGlDriverWarmUp goneBeforeTheLoadEnds (gone.callback());
    }
    EXPECT_FALSE (two.isDone());

    ASSERT_TRUE (waitFor ([&] { return first.count > 0; }, dispatchAMoment));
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
