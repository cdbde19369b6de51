// How the editor animates: the widgets, the graph and the settings page all step on one timer
// period, and each step eases a drawn quantity part of the way toward its target.
#pragma once

#include <cmath>

namespace velvra
{

// The period of every editor timer, about thirty steps a second.
constexpr int animationTickMs = 33;

// One easing step of a drawn quantity: it moves the weight's share of the way to its target and
// lands on the target once within the snap distance of it (with a snap of 0 it only approaches).
// False when the step itself comes out exactly at the target, as it does for a settled quantity:
// there is nothing new to draw.
inline bool easeToward (float& value, float target, float weight, float snap) noexcept
{
    const auto eased = (1.0f - weight) * value + weight * target;
    value = std::abs (eased - target) >= snap ? eased : target;
    return eased != target;
}

} // namespace velvra
