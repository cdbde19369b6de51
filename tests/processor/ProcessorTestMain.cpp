// The processor tests' entry point: JUCE's GUI is initialised on the main thread, which thereby
// becomes the message thread, and shut down at the end, as a plug-in's host does; JUCE's
// singletons (the typeface cache the processor clears among them) are deleted then.
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
