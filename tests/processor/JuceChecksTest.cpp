// The build with JUCE's checks on (the asan preset) stops a process at a failed JUCE assertion and
// at an object of JUCE's leak detector still alive at exit, saying where: so either fails the
// test that caused it. Other builds have the checks compiled out and skip these.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace
{

#if JUCE_CHECK_MEMORY_LEAKS && defined(JUCE_LOG_CURRENT_ASSERTION)
constexpr bool juceChecksOn = true;
#else
constexpr bool juceChecksOn = false;
#endif

struct JuceChecks : ::testing::Test
{
    void SetUp() override
    {
        if (! juceChecksOn)
            GTEST_SKIP() << "JUCE's checks are compiled out of this build";

        GTEST_FLAG_SET (death_test_style, "threadsafe");
    }
};

TEST_F (JuceChecks, AFailedAssertionStopsTheProcessAndSaysWhere)
{
    EXPECT_DEATH (jassertfalse, "JUCE assertion failed at .*JuceChecksTest.cpp:[0-9]+");
}

TEST_F (JuceChecks, AnObjectLeftAliveAtExitStopsTheProcess)
{
    EXPECT_DEATH (
        {
            new juce::MemoryBlock (16);
            std::exit (0);
        },
        "Leaked objects detected: 1 instance\\(s\\) of class MemoryBlock");
}

} // namespace
