// The entry point of every host test executable.
#include "HostedPlugin.h"

#include "../WindowManagerAtoms.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // JUCE's hosting code needs a message thread; this one is it. The editor tests open windows
    // on the X server when there is one.
    velvra::test::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
