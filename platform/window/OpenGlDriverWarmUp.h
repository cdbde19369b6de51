// The OpenGL driver, loaded ahead on a thread of its own. Its first load in a process is slow
// where no GPU driver is there (Mesa's software renderer starts LLVM: a tenth of a second and
// more), and JUCE loads it on the message thread when a context attaches, before the window can
// show. The editor attaches its context once the driver is in; JUCE's software renderer draws
// until then.
#pragma once

#include <functional>

namespace velvra
{

class OpenGlDriverWarmUp
{
public:
    /** Done at once when the driver is already loaded. Otherwise the driver loads on a thread,
        through a private connection to the X server, and whenLoaded runs on the message thread
        once it is in, unless this object is gone by then. The editors of a process share one
        load. Where there is no X server or no OpenGL, loading ends at once and whenLoaded runs
        all the same. */
    // [message thread]
    explicit OpenGlDriverWarmUp (std::function<void()> whenLoaded);

    /** The last one of those waiting that goes waits for a load still going on. */
    // [message thread]
    ~OpenGlDriverWarmUp();

    OpenGlDriverWarmUp (const OpenGlDriverWarmUp&) = delete;
    OpenGlDriverWarmUp& operator= (const OpenGlDriverWarmUp&) = delete;

    // [message thread] Whether the driver is in: at construction, or once whenLoaded has run.
    bool isDone() const noexcept { return done; }

private:
    struct Load;
    static Load& load();
    static void loaded();

    const std::function<void()> whenLoaded;
    bool done = false;
};

} // namespace velvra
