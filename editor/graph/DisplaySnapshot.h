// One consistent view of the engine's display data, taken once per tick by the graph. Every layer
// paints from it; the pointers stay valid until the graph takes the next one, and nobody else
// refreshes the engine's display.
#pragma once

#include "DspMatrix.h"
#include "DspModule.h"

#include <cmath>

namespace velvra
{

struct DisplaySnapshot
{
    // [message thread, or GL thread with the message lock held] Both null while no engine exists.
    const DspMatrix* weighting = nullptr;
    const DspMatrix* gain = nullptr;
    const DspModule* engine = nullptr;

    float binFrequency (int bin) const noexcept { return engine->getBinFrequency (bin); }

    // A curve counts only when it has columns to draw.
    static bool drawable (const DspMatrix* curve) noexcept { return curve != nullptr && curve->getNumColumns() > 0; }
};

// A coordinate that reaches a Path: clamped into [low, high], and a value that is not a number
// taken as the limit that a gain or weight of 0 gives (an engine must never hand the renderer NaN).
inline float clampCoordinate (float value, float low, float high, float limitForNaN) noexcept
{
    if (std::isnan (value))
        return limitForNaN;
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

// Gain or weight in decibels, in double precision and then single, as the curves draw it.
inline float toDecibels (double gain) noexcept
{
    return (float) (20.0 * std::log10 (gain));
}

} // namespace velvra
