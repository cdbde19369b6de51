// The five user bands that weight the resonance measure: each band's squared-magnitude response on
// the bin grid, the weighting curve built from them, and the fixed tilt ramp.
#pragma once

#include "DspMatrix.h"

#include <array>
#include <cstdint>

namespace velvra
{

class BinGrid;
struct EngineConstants;

struct WeightingBand
{
    static constexpr std::int32_t highPassType = 0;
    static constexpr std::int32_t lowPassType = 1;
    static constexpr std::int32_t peakingType = 2;

    // Relative frequencies (f/fs) are evaluated within these limits. At and above half the sample
    // rate sin w0 vanishes or changes sign, and a wide peaking band overflows single precision; up
    // to 0.48 a peaking band of 3 octaves at +12 dB stays finite, and every band frequency up to
    // 20 kHz is evaluated unchanged at 41.7 kHz and above. The lower limit only keeps w0 above 0.
    static constexpr double minRelativeFrequency = 1.0e-6;
    static constexpr double maxRelativeFrequency = 0.48;

    DspMatrix response;       // 1 × bins; its row counter has no use
    double frequency = 0.0;   // hertz
    double width = 0.0;       // octaves for a peaking band, q (= Q²) for the high- and low-pass types
    double sensitivity = 0.0; // decibels, peaking type only
    bool enabled = true;
    bool changed = true;
    std::int32_t type = highPassType;

    // [any thread] Evaluates the response for the band's type and clears the changed mark; allocation-free.
    void updateResponse (double sampleRate, const BinGrid& grid) noexcept;

    // [any thread] Cookbook biquads at relative frequency f/fs; widths and sensitivity as for the fields.
    void setHighPassResponse (double relativeFrequency, double q, const BinGrid& grid) noexcept;
    void setLowPassResponse (double relativeFrequency, double q, const BinGrid& grid) noexcept;
    void setPeakResponse (double relativeFrequency, double widthOctaves, double sensitivityDb, const BinGrid& grid) noexcept;

    // [any thread] |H|² of this biquad at every grid column, in single precision, stored as doubles.
    void setBiquadResponse (float b0, float b1, float b2, float a0, float a1, float a2, const BinGrid& grid) noexcept;
};

// [any thread] Evaluates the bands that are marked changed (all of them when forced) and, when any
// was evaluated or a rebuild is asked for, rebuilds the curve as the product of the enabled
// responses and increments its change count. Returns whether the curve was rebuilt.
bool updateWeighting (std::array<WeightingBand, 5>& bands, DspMatrix& curve, double sampleRate,
                      const BinGrid& grid, bool force, bool rebuild) noexcept;

// [configure] Fills the tilt row: a ramp rising with the bin number up to the knee, flat above it.
void updateTilt (DspMatrix& tilt, double sampleRate, const EngineConstants& constants) noexcept;

} // namespace velvra
