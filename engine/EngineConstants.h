// The tuning record every engine is created with, and the values the plug-in ships.
#pragma once

#include <cstdint>

namespace velvra
{

struct EngineConstants
{
    float selectivityCurvature;
    float sharpnessCurvature;
    float selectivityMinimum;
    float selectivityMaximum;
    float sharpnessMinimum;
    float sharpnessMaximum;
    float depthMinimumDb;
    float depthMaximumDb;
    std::int32_t unused1;
    std::int32_t unused2;
    std::int32_t oversamplingFactors[3];
    std::int32_t resolutionFactors[3];
    std::int32_t overlapDivisor;
    std::int32_t binDivisor;
    std::int32_t binAddend;
    std::int32_t lowRateBaseLength;
    std::int32_t sampleRateThreshold;
    std::int32_t highRateBaseLength;
    std::int32_t frameMultiplier;
    std::int32_t inputRingMultiplier;
    std::int32_t outputRingMultiplier;
    std::int32_t spectrumValuesPerBin;
    std::int32_t responseValuesPerBin;
    float analysisWindowRows;
    float synthesisWindowGain;
    float tiltKnee;
    std::int32_t tiltScale;
    std::int32_t tiltOffset;
    std::int32_t tiltDivisor;
};

static_assert (sizeof (EngineConstants) == 33 * 4, "the record is 33 four-byte fields");

// Why these values:
// - Curvatures and ranges: the processor hands selectivity and sharpness over as 0..1. The warp
//   puts the parameter defaults (0.3 and 0.36) at about 30 and 160, the engine's own defaults,
//   and the maxima keep the across-bin cutoff e = v·π·R / (2N) below π/4 (where the low-pass pole
//   stays positive and the measure non-negative) for every FFT size at every rate from 17.3 kHz
//   up; below that the filter design clamps e.
// - Depth: the processor maps its 0..1 value onto −60..+60 dB.
// - Factors: oversampling 1, 2, 4 zero-pads a frame to 1, 2, 4 times its length; resolution
//   1, 2, 4 with overlap divisor 4 gives hops of L/4, L/8, L/16, all of which overlap-add the
//   Hann² windows to a constant.
// - Lengths: 4096 samples up to 48001 Hz and 8192 above are the latencies the processor reports;
//   the frame multiplier is 1 so that every FFT size is at least the frame length.
// - Rings: one second plus a block is far more than a frame; the engine also enforces the minima
//   a frame, a block and a hop need, so odd sample rates stay safe.
// - Synthesis gain 8/(3K) = 2/3: Hann analysis × Hann synthesis at hop L/(4d), divided by d,
//   sums to 3K/8 × gain, so the wet path has unity level.
// - Tilt: rises from a small floor (offset) at DC to the knee at 0.7 × 22050 Hz (≈ 15.4 kHz;
//   30.9 kHz at the high rates) and stays flat above; scale/divisor sets its overall weight so
//   that a loud steady partial in the upper mids is pulled down by several dB at the default depth.
inline constexpr EngineConstants defaultEngineConstants {
    15.0f,  5.0f,
    5.0f,   300.0f,
    20.0f,  800.0f,
    -60.0f, 60.0f,
    0,      0,
    { 1, 2, 4 },
    { 1, 2, 4 },
    4,
    2,      1,
    4096,   48001, 8192,
    1,
    1,      1,
    2,      2,
    1.0f,
    8.0f / 12.0f,
    0.7f,
    3,      100, 5,
};

} // namespace velvra
