// The private connection goes through JUCE's loaded Xlib, as JUCE's own does; the driver is
// loaded by the first GLX call on a connection, here the choice of a frame buffer configuration.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "OpenGlDriverWarmUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <GL/glx.h>

namespace velvra
{

OpenGlDriverWarmUp::OpenGlDriverWarmUp (std::function<void()> callback) : whenLoaded (std::move (callback))
{
    // JUCE loads Xlib when its window system starts, which must happen on the message thread:
    // an editor not yet on the desktop may be the first of the process to need it.
    juce::XWindowSystem::getInstance();
    loader = std::thread ([this] { load(); });
}

OpenGlDriverWarmUp::~OpenGlDriverWarmUp()
{
    *alive = false;
    loader.join();

    if (display != nullptr)
        juce::X11Symbols::getInstance()->xCloseDisplay (static_cast<::Display*> (display));
}

void OpenGlDriverWarmUp::load()
{
    auto* x = juce::X11Symbols::getInstance();
    if (auto* connection = x->xOpenDisplay (nullptr))
    {
        // The kind of configuration JUCE asks for: a double-buffered RGBA window.
        int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True, None };
        int count = 0;
        if (auto* configs = glXChooseFBConfig (connection, x->xDefaultScreen (connection), attributes, &count))
            x->xFree (configs);
        display = connection;
    }

    juce::MessageManager::callAsync ([this, token = alive] {
        if (! *token)
            return;
        done = true;
        whenLoaded();
    });
}

} // namespace velvra
