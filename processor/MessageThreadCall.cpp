// The shared state between the owner and its queued messages.
#include "MessageThreadCall.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

namespace velvra
{

struct MessageThreadCall::State
{
    explicit State (std::function<void()> callbackToMake) : callback (std::move (callbackToMake)) {}

    static void deliver (const std::shared_ptr<State>& state)
    {
        // Cleared before the call reads anything, so a request made during the call posts again.
        state->pending.exchange (false);

        // Recursive: a call that ends by destroying the owner cancels from inside itself.
        const std::lock_guard<std::recursive_mutex> guard (state->mutex);

        if (! state->cancelled)
            state->callback();
    }

    const std::function<void()> callback;
    std::atomic<bool> pending { false };
    std::recursive_mutex mutex;
    bool cancelled = false;
};

MessageThreadCall::MessageThreadCall (std::function<void()> callback)
    : state (std::make_shared<State> (std::move (callback)))
{
}

MessageThreadCall::~MessageThreadCall()
{
    cancel();
}

void MessageThreadCall::trigger()
{
    if (state->pending.exchange (true))
        return;

    // Without a message thread to run it, the next request must try again.
    if (! juce::MessageManager::callAsync ([queued = state] { State::deliver (queued); }))
        state->pending.store (false);
}

void MessageThreadCall::cancel()
{
    const std::lock_guard<std::recursive_mutex> guard (state->mutex);
    state->cancelled = true;
}

} // namespace velvra
