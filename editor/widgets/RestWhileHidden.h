// While the host has hidden or minimised the editor's window, its widgets rest: their ticks come
// seldom and do nothing (no pointer queries, no easing) until the window is back on screen.
#pragma once

#include "Animation.h"
#include "WindowVisibility.h"

#include <juce_events/juce_events.h>

namespace velvra
{

// How often a resting widget looks whether its window is back.
constexpr int restingTickMs = 250;

// [message thread] Called first in a widget's tick: true while the widget's window is hidden, and
// the tick should do nothing. Puts the widget's timer on the resting pace while hidden and back on
// the animation pace once shown.
inline bool restsWhileHidden (const juce::Component& widget, juce::Timer& timer)
{
    const bool hidden = WindowVisibility::isHidden (widget);
    const int interval = hidden ? restingTickMs : animationTickMs;
    if (timer.getTimerInterval() != interval)
        timer.startTimer (interval);
    return hidden;
}

} // namespace velvra
