// The real pointer comes from the X server; a test's position replaces it while set.
#include "PointerPosition.h"

namespace velvra
{

namespace
{
std::optional<juce::Point<int>> testPosition; // [message thread]

// Each widget asks on its own tick, and every question is a round trip to the X server: one
// answer serves the ticks of a few milliseconds, well within one animation step.
constexpr juce::uint32 answerLifetimeMs = 10;

juce::Point<int> screenPosition()
{
    struct Answer
    {
        juce::Point<int> position;
        juce::uint32 time = 0;
        bool valid = false;
    };
    static Answer last; // [message thread]

    const auto now = juce::Time::getMillisecondCounter();
    if (! last.valid || now - last.time >= answerLifetimeMs)
        last = { juce::Desktop::getMousePosition(), now, true };
    return last.position;
}
} // namespace

juce::Point<int> PointerPosition::relativeTo (const juce::Component& component)
{
    return component.getLocalPoint (nullptr, testPosition ? *testPosition : screenPosition());
}

void PointerPosition::setForTesting (std::optional<juce::Point<int>> screenPosition)
{
    testPosition = screenPosition;
}

} // namespace velvra
