// The real pointer comes from the X server; a test's position replaces it while set.
#include "PointerPosition.h"

namespace velvra
{

namespace
{
std::optional<juce::Point<int>> testPosition; // [message thread]
}

juce::Point<int> PointerPosition::relativeTo (const juce::Component& component)
{
    if (testPosition)
        return component.getLocalPoint (nullptr, *testPosition);

    return component.getMouseXYRelative();
}

void PointerPosition::setForTesting (std::optional<juce::Point<int>> screenPosition)
{
    testPosition = screenPosition;
}

} // namespace velvra
