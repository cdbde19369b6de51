// The entry point of every host test executable.
#include "HostedPlugin.h"

#include "../WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// GCC names AddressSanitizer with a macro; clang only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
 #define VELVRA_KEEP_LIBRARIES_LOADED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VELVRA_KEEP_LIBRARIES_LOADED 1
 #endif
#endif

#ifdef VELVRA_KEEP_LIBRARIES_LOADED
// The leak check runs at exit, after the hosting code has unloaded the plug-ins: their stacks would
// then name no function, and neither a fault of ours nor a suppression could be told apart. Under
// AddressSanitizer, unloading is a no-op, so every binary stays mapped until the check has run.
extern "C" int dlclose (void*) noexcept { return 0; }
#endif

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // JUCE's hosting code needs a message thread; this one is it. The editor tests open windows
    // on the X server when there is one.
    velvra::test::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
