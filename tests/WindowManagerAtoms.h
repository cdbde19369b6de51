// What a window manager and a host would have done for the tests' private X server, shared by the
// test programs that open windows.
#pragma once

#include <dlfcn.h>

#include <initializer_list>

namespace velvra::test
{

// JUCE looks up the window-manager protocol atoms without creating them, and then sets the
// protocols of every new window with what it found. A bare X server (the tests' private Xvfb runs
// no window manager) has never heard of them, so the lookup gives 0 and the server rejects the
// first window a test opens (a popup menu, say) with BadAtom. Creating them first, on a
// connection kept open so that the server keeps them, is what a window manager would have done.
// Xlib is loaded at run time, as JUCE loads it, so the tests need no Xlib to link against.
inline void createWindowManagerAtoms()
{
    auto* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (xlib == nullptr)
        return;

    // The test programs share one X server, so a window JUCE asks about (the one with the focus,
    // say) may belong to another test process and be gone by then. Xlib's default handler ends
    // the process on the error that follows; JUCE ignores such errors in a standalone app and
    // leaves the handler to the host in a plug-in, so the tests, as that host, ignore them too.
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
    if (const auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
        setErrorHandler ([] (void*, void*) { return 0; });

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using Sync = int (*) (void*, int);
    const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (xlib, "XOpenDisplay"));
    const auto internAtom = reinterpret_cast<InternAtom> (dlsym (xlib, "XInternAtom"));
    const auto sync = reinterpret_cast<Sync> (dlsym (xlib, "XSync"));

    void* const display = openDisplay != nullptr ? openDisplay (nullptr) : nullptr;
    if (display == nullptr || internAtom == nullptr || sync == nullptr)
        return;

    for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE" })
        internAtom (display, name, 0);

    sync (display, 0);

    // Held here for the life of the process, so that a leak checker finds the connection reachable.
    static void* volatile keptOpen = nullptr;
    keptOpen = display;
}

} // namespace velvra::test
