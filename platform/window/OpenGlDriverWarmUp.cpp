// The private connection goes through JUCE's loaded Xlib, as JUCE's own does; the driver is
// loaded by the first GLX call on a connection, here the choice of a frame buffer configuration.
// One load at a time: Mesa's driver loader is not to be entered from two threads at once.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "OpenGlDriverWarmUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <GL/glx.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace velvra
{

namespace
{
::Display* loadDriver()
{
    auto* x = juce::X11Symbols::getInstance();
    auto* connection = x->xOpenDisplay (nullptr);
    if (connection == nullptr)
        return nullptr;

    // The kind of configuration JUCE asks for: a double-buffered RGBA window.
    int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True, None };
    int count = 0;
    if (auto* configs = glXChooseFBConfig (connection, x->xDefaultScreen (connection), attributes, &count))
        x->xFree (configs);
    return connection;
}
} // namespace

// [message thread] The process's one load, shared by every warm-up. The private connection stays
// open for the rest of the process: it keeps the driver loaded, as JUCE's own does once a context
// has attached, and Mesa's driver leaves memory behind each time it is unloaded.
struct OpenGlDriverWarmUp::Load
{
    std::vector<OpenGlDriverWarmUp*> waiting;
    std::thread loader;
    // Written by the loader; kept, never closed.
    ::Display* connection = nullptr;
    bool isLoaded = false;

    void start()
    {
        loader = std::thread ([this] {
            connection = loadDriver();
            juce::MessageManager::callAsync ([] { loaded(); });
        });
    }

    // Once the loader is joined, the driver is in (or there is none to load).
    void finish()
    {
        if (loader.joinable())
            loader.join();
        isLoaded = true;
    }
};

OpenGlDriverWarmUp::Load& OpenGlDriverWarmUp::load()
{
    static Load shared;
    return shared;
}

OpenGlDriverWarmUp::OpenGlDriverWarmUp (std::function<void()> callback) : whenLoaded (std::move (callback))
{
    // JUCE loads Xlib when its window system starts, which must happen on the message thread:
    // an editor not yet on the desktop may be the first of the process to need it.
    juce::XWindowSystem::getInstance();

    auto& shared = load();
    done = shared.isLoaded;
    if (done)
        return;

    shared.waiting.push_back (this);
    if (! shared.loader.joinable())
        shared.start();
}

OpenGlDriverWarmUp::~OpenGlDriverWarmUp()
{
    auto& shared = load();
    shared.waiting.erase (std::remove (shared.waiting.begin(), shared.waiting.end(), this), shared.waiting.end());
    // No thread of this binary outlives its last editor.
    if (shared.waiting.empty())
        shared.finish();
}

void OpenGlDriverWarmUp::loaded()
{
    auto& shared = load();
    shared.finish();

    // One at a time: a callback may delete any warm-up, each of which leaves the list as it goes.
    while (! shared.waiting.empty())
    {
        auto* warmUp = shared.waiting.front();
        shared.waiting.erase (shared.waiting.begin());
        warmUp->done = true;
        warmUp->whenLoaded();
    }
}

} // namespace velvra
