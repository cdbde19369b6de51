// The OpenGL driver, loaded ahead on a thread of its own. Its first load in a process is slow
// where no GPU driver is there (Mesa's software renderer starts LLVM: a tenth of a second and
// more), and JUCE loads it on the message thread when a context attaches, before the window can
// show. The editor attaches its context once the driver is in; JUCE's software renderer draws
// until then.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace velvra
{

class OpenGlDriverWarmUp
{
public:
    /** Starts loading the driver through a private connection to the X server; whenLoaded then
        runs on the message thread, unless this object is gone by then. Where there is no X
        server or no OpenGL, loading ends at once and whenLoaded runs all the same. */
    // [message thread]
    explicit OpenGlDriverWarmUp (std::function<void()> whenLoaded);

    /** Waits for the loading to end, then closes the private connection. A context attached
        meanwhile keeps the driver through JUCE's own connection. */
    // [message thread]
    ~OpenGlDriverWarmUp();

    OpenGlDriverWarmUp (const OpenGlDriverWarmUp&) = delete;
    OpenGlDriverWarmUp& operator= (const OpenGlDriverWarmUp&) = delete;

    // [message thread] Whether whenLoaded has run.
    bool isDone() const noexcept { return done; }

private:
    void load();

    const std::function<void()> whenLoaded;
    // Read and cleared on the message thread only; the loading thread just passes it on.
    const std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    bool done = false;
    // Written by the loading thread, read once it has been joined.
    void* display = nullptr;
    std::thread loader;
};

} // namespace velvra
