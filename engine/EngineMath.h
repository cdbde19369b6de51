// Small numeric helpers shared by the engine and the editor: level conversions, the parameter
// warp and its inverse, the sample-rate ratio, and a few range and comparison helpers.
#pragma once

#include "EngineConstants.h"

#include <cmath>

namespace velvra
{

// [any thread]
inline double decibelsToGain (double decibels) noexcept { return std::pow (10.0, decibels / 20.0); }

// [any thread]
inline double gainToDecibels (double gain) noexcept { return 20.0 * std::log10 (gain); }

// [any thread] Maps 0..1 onto 0..1; a larger curvature spends more of the travel on small values.
inline double warp (double x, double curvature) noexcept
{
    return (std::pow (1.0 + curvature, x) - 1.0) / curvature;
}

// [any thread] The inverse of warp with the same curvature.
inline double inverseWarp (double v, double curvature) noexcept
{
    return std::log2 (v * curvature + 1.0) / std::log2 (curvature + 1.0);
}

// [any thread] Frames are longer above the record's threshold (twice as long), so the reference
// rate grows with them: cutoffs and knees given per bin then land on the same frequencies at
// every rate.
inline double rateRatio (double sampleRate, const EngineConstants& k) noexcept
{
    constexpr double referenceRate = 44100.0;
    return referenceRate * baseLengthAt (k, sampleRate) / k.lowRateBaseLength / sampleRate;
}

// [any thread] Where v lies in lo..hi, as 0..1.
inline double normalise (double v, double lo, double hi) noexcept { return (v - lo) / (hi - lo); }

// [any thread] The point at t (0..1) from lo to hi.
inline double interpolate (double t, double lo, double hi) noexcept { return (hi - lo) * t + lo; }

// [any thread] Named isNear rather than near, which some platform headers define as a macro.
inline bool isNear (double a, double b, double tolerance) noexcept { return std::abs (a - b) < tolerance; }

// [any thread] Euclidean distance of two points, in single precision.
inline float distance (float x1, float y1, float x2, float y2) noexcept
{
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt (dx * dx + dy * dy);
}

} // namespace velvra
