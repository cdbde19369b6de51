// A call that any thread may ask the message thread to make, and that stays safe when its owner
// is destroyed on another thread while the message thread is making it.
#pragma once

#include <functional>
#include <memory>

namespace velvra
{

/** As with juce::AsyncUpdater, requests made before the call runs lead to one call. Unlike it,
    the owner may be destroyed on any thread: cancel() waits for a call in progress, and a
    message still queued finds nothing to call, since the message, not the owner, keeps the
    shared state alive.

    Hand-off: any thread sets the pending flag and posts the message; the message thread clears
    the flag and makes the call under the state's mutex; cancel(), on the owner's thread, marks
    the state cancelled under that mutex. */
class MessageThreadCall
{
public:
    explicit MessageThreadCall (std::function<void()> callback);
    ~MessageThreadCall();

    // [any thread]
    void trigger();

    /** Once this returns no call starts, and a call in progress on another thread has ended.
        Called from within the call itself it does not wait. */
    // [any thread]
    void cancel();

    MessageThreadCall (const MessageThreadCall&) = delete;
    MessageThreadCall& operator= (const MessageThreadCall&) = delete;

private:
    struct State;
    std::shared_ptr<State> state;
};

} // namespace velvra
