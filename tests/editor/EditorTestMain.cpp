// The editor tests' entry point: JUCE's GUI is initialised once on the test's main thread, which
// thereby becomes the message thread every component expects.
#include "../WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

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

    velvra::test::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI gui;
    return RUN_ALL_TESTS();
}
