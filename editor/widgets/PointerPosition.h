// Where the pointer is. The widgets decide hover in their timers from the pointer's position
// rather than from mouse events; tests place the pointer here instead of moving the X pointer.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace velvra
{

class PointerPosition
{
public:
    // [message thread] The pointer's position in the component's own coordinates.
    static juce::Point<int> relativeTo (const juce::Component& component);

    // [message thread] Puts the pointer at a screen position for every later query (tests only);
    // std::nullopt returns to the real pointer.
    static void setForTesting (std::optional<juce::Point<int>> screenPosition);
};

} // namespace velvra
