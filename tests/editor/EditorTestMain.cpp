// The editor tests' entry point: JUCE's GUI is initialised once on the test's main thread, which
// thereby becomes the message thread every component expects.
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <cstdlib>

namespace
{

// JUCE looks up the window-manager protocol atoms without creating them, and then sets the
// protocols of every new window with what it found. A bare X server (the tests' private Xvfb runs
// no window manager) has never heard of them, so the lookup gives 0 and the server rejects the
// first window a test opens (a popup menu, say) with BadAtom. Creating them first, on a
// connection kept open so that the server keeps them, is what a window manager would have done.
// Xlib is loaded at run time, as JUCE loads it, so the tests need no Xlib to link against.
void createWindowManagerAtoms()
{
    auto* xlib = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (xlib == nullptr)
        return;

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
}

} // namespace

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "The editor tests need an X server: run them through scripts/with-xvfb.\n");
        return 1;
    }

    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
