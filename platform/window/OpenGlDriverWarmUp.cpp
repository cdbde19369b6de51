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

// [message thread] The process's one load, shared by every warm-up that exists.
struct OpenGlDriverWarmUp::Load
{
    std::vector<OpenGlDriverWarmUp*> users;
    std::vector<OpenGlDriverWarmUp*> waiting;
    std::thread loader;
    // Written by the loader, read once it has been joined.
    ::Display* connection = nullptr;
    bool isLoaded = false;
    // Tells a load's late message from the one of a load started after it.
    int generation = 0;

    void start()
    {
        const int thisGeneration = ++generation;
        loader = std::thread ([this, thisGeneration] {
            connection = loadDriver();
            juce::MessageManager::callAsync ([thisGeneration] { loaded (thisGeneration); });
        });
    }

    void finish()
    {
        if (loader.joinable())
            loader.join();
        if (connection != nullptr)
            juce::X11Symbols::getInstance()->xCloseDisplay (connection);
        connection = nullptr;
        isLoaded = false;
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
    shared.users.push_back (this);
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
    const auto forget = [this] (std::vector<OpenGlDriverWarmUp*>& list) { list.erase (std::remove (list.begin(), list.end(), this), list.end()); };
    forget (shared.waiting);
    forget (shared.users);
    if (shared.users.empty())
        shared.finish();
}

void OpenGlDriverWarmUp::loaded (int generation)
{
    auto& shared = load();
    if (generation != shared.generation || shared.users.empty())
        return;

    shared.loader.join();
    shared.isLoaded = true;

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
