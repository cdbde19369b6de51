// Real pointer and key events through XTest. Each gesture is sent in one go with the pauses
// between its events given to the server (XTest's delay), so the server, not this process's
// scheduling, times it: a double-click stays a double-click on a loaded machine.
#include "XTestDriver.h"

#include <juce_events/juce_events.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dlfcn.h>

namespace velvra::test
{

namespace
{

// A person's pace: a held button stays down this long, and a double-click's second press
// follows its first release after the gap; typing starts a moment after the click.
constexpr unsigned long holdMs = 80;
constexpr unsigned long tapGapMs = 50;
constexpr unsigned long heldGapMs = 80;
constexpr unsigned long firstKeyMs = 150;
constexpr unsigned long betweenKeysMs = 40;
// A new double-click comes well after the clicks before it, so that JUCE counts its clicks
// afresh (clicks closer than its double-click time, 400 ms, count as one multiple click).
constexpr unsigned long beforeDoubleClickMs = 500;

template <typename Function>
Function symbol (void* library, const char* name)
{
    return library != nullptr ? reinterpret_cast<Function> (dlsym (library, name)) : nullptr;
}

} // namespace

struct XTestDriver::Library
{
    void* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void* xtst = dlopen ("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);

    decltype (&XOpenDisplay) openDisplay = symbol<decltype (&XOpenDisplay)> (xlib, "XOpenDisplay");
    decltype (&XCloseDisplay) closeDisplay = symbol<decltype (&XCloseDisplay)> (xlib, "XCloseDisplay");
    decltype (&XDefaultRootWindow) defaultRootWindow = symbol<decltype (&XDefaultRootWindow)> (xlib, "XDefaultRootWindow");
    decltype (&XKeysymToKeycode) keysymToKeycode = symbol<decltype (&XKeysymToKeycode)> (xlib, "XKeysymToKeycode");
    decltype (&XFlush) flushDisplay = symbol<decltype (&XFlush)> (xlib, "XFlush");
    decltype (&XSync) sync = symbol<decltype (&XSync)> (xlib, "XSync");
    decltype (&XTranslateCoordinates) translateCoordinates = symbol<decltype (&XTranslateCoordinates)> (xlib, "XTranslateCoordinates");
    decltype (&XQueryTree) queryTree = symbol<decltype (&XQueryTree)> (xlib, "XQueryTree");
    decltype (&XGetWindowAttributes) getWindowAttributes = symbol<decltype (&XGetWindowAttributes)> (xlib, "XGetWindowAttributes");
    decltype (&XFree) free = symbol<decltype (&XFree)> (xlib, "XFree");
    decltype (&XGetImage) getImage = symbol<decltype (&XGetImage)> (xlib, "XGetImage");

    using FakeMotion = int (*) (Display*, int, int, int, unsigned long);
    using FakeButton = int (*) (Display*, unsigned int, Bool, unsigned long);
    using FakeKey = int (*) (Display*, unsigned int, Bool, unsigned long);
    FakeMotion fakeMotion = symbol<FakeMotion> (xtst, "XTestFakeMotionEvent");
    FakeButton fakeButton = symbol<FakeButton> (xtst, "XTestFakeButtonEvent");
    FakeKey fakeKey = symbol<FakeKey> (xtst, "XTestFakeKeyEvent");

    bool isComplete() const
    {
        return openDisplay && closeDisplay && defaultRootWindow && keysymToKeycode && flushDisplay && sync
               && translateCoordinates && queryTree && getWindowAttributes && free && getImage
               && fakeMotion && fakeButton && fakeKey;
    }
};

XTestDriver::XTestDriver() : x (std::make_unique<Library>())
{
    if (x->isComplete())
        display = x->openDisplay (nullptr);
}

XTestDriver::~XTestDriver()
{
    if (display != nullptr)
        x->closeDisplay (static_cast<Display*> (display));
}

void XTestDriver::doubleClick (juce::Point<int> screenPoint, Click kind)
{
    pause (beforeDoubleClickMs);
    moveTo (screenPoint);
    const auto hold = kind == Click::held ? holdMs : 0;
    const auto gap = kind == Click::held ? heldGapMs : tapGapMs;
    button (true, 0);
    button (false, hold);
    button (true, gap);
    button (false, hold);
    flush();
}

void XTestDriver::click (juce::Point<int> screenPoint)
{
    moveTo (screenPoint);
    button (true, 0);
    button (false, holdMs);
    flush();
}

void XTestDriver::type (const juce::String& text)
{
    auto delay = firstKeyMs;
    for (const auto c : text)
    {
        // Digits, lower-case letters, '.' and '-' are their own keysyms.
        auto* d = static_cast<Display*> (display);
        const auto code = x->keysymToKeycode (d, (KeySym) c);
        pause (delay);
        x->fakeKey (d, code, True, 0);
        x->fakeKey (d, code, False, 0);
        flush();
        delay = betweenKeysMs;
    }
    flush();
}

void XTestDriver::pressReturn()
{
    key (XK_Return);
}

void XTestDriver::pressEscape()
{
    key (XK_Escape);
}

void XTestDriver::key (unsigned long keysym)
{
    auto* d = static_cast<Display*> (display);
    const auto code = x->keysymToKeycode (d, keysym);
    pause (betweenKeysMs);
    x->fakeKey (d, code, True, 0);
    x->fakeKey (d, code, False, 0);
    flush();
}

void XTestDriver::moveTo (juce::Point<int> screenPoint)
{
    x->fakeMotion (static_cast<Display*> (display), -1, screenPoint.x, screenPoint.y, 0);
}

void XTestDriver::button (bool press, unsigned long delayMs)
{
    pause (delayMs);
    x->fakeButton (static_cast<Display*> (display), Button1, press ? True : False, 0);
    flush();
}

void XTestDriver::pause (unsigned long ms) const
{
    // The host goes on with its work meanwhile, as it does while a person's finger moves.
    if (ms > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) ms);
}

void XTestDriver::flush() const
{
    x->sync (static_cast<Display*> (display), False);
}

juce::Point<int> XTestDriver::screenOrigin (void* window) const
{
    auto* d = static_cast<Display*> (display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    x->translateCoordinates (d, (Window) window, x->defaultRootWindow (d), 0, 0, &rootX, &rootY, &child);
    return { rootX, rootY };
}

bool XTestDriver::hasViewableWindowBelow (void* window, int levels) const
{
    auto* d = static_cast<Display*> (display);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (levels < 1 || x->queryTree (d, (Window) window, &root, &parent, &children, &count) == 0)
        return false;

    bool found = false;
    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        XWindowAttributes attributes {};
        if (x->getWindowAttributes (d, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            found = levels == 1 || hasViewableWindowBelow ((void*) children[i], levels - 1);
    }

    if (children != nullptr)
        x->free (children);
    return found;
}

juce::Image XTestDriver::grab (juce::Rectangle<int> area) const
{
    auto* d = static_cast<Display*> (display);
    x->sync (d, False);
    auto* shot = x->getImage (d, x->defaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    if (shot == nullptr)
        return image;

    // The test server's screen is 24-bit TrueColor: red, green and blue bytes in each pixel.
    for (int py = 0; py < area.getHeight(); ++py)
        for (int px = 0; px < area.getWidth(); ++px)
        {
            const auto pixel = shot->f.get_pixel (shot, px, py);
            image.setPixelAt (px, py, juce::Colour ((juce::uint8) (pixel >> 16), (juce::uint8) (pixel >> 8), (juce::uint8) pixel));
        }

    shot->f.destroy_image (shot);
    return image;
}

} // namespace velvra::test
