// The tuning record every engine is created with, the lengths that follow from it at a sample
// rate, and the values the plug-in ships.
#pragma once

#include <algorithm>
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

// The base length t at a sample rate (compared in double precision): FFT size N = c × t.
// [any thread]
constexpr int baseLengthAt (const EngineConstants& k, double sampleRate) noexcept
{
    return sampleRate > (double) k.sampleRateThreshold ? k.highRateBaseLength : k.lowRateBaseLength;
}

// The frame length L at a sample rate: the engine's delay, and the latency the processor reports.
// [any thread]
constexpr int frameLengthAt (const EngineConstants& k, double sampleRate) noexcept
{
    return k.frameMultiplier * baseLengthAt (k, sampleRate);
}

// [any thread]
constexpr int longestFrameLength (const EngineConstants& k) noexcept
{
    return k.frameMultiplier * std::max (k.lowRateBaseLength, k.highRateBaseLength);
}

inline constexpr EngineConstants defaultEngineConstants {
    // The processor hands selectivity and sharpness over as 0..1. The warp puts the parameter
    // defaults (0.3 and 0.36) at about 30 and 160, the engine's own defaults, and the maxima keep
    // the across-bin cutoff e = v·π·R / (2N) below π/4 (where the low-pass pole stays positive and
    // the measure non-negative) for every FFT size at every rate from 17.3 kHz up; below that the
    // filter design clamps e.
    .selectivityCurvature = 15.0f,
    .sharpnessCurvature = 5.0f,
    .selectivityMinimum = 5.0f,
    .selectivityMaximum = 300.0f,
    .sharpnessMinimum = 20.0f,
    .sharpnessMaximum = 800.0f,
    // The processor maps its 0..1 depth onto this range.
    .depthMinimumDb = -60.0f,
    .depthMaximumDb = 60.0f,
    .unused1 = 0,
    .unused2 = 0,
    // Oversampling 1, 2, 4 zero-pads a frame to 1, 2, 4 times its length; resolution 1, 2, 4 with
    // overlap divisor 4 gives hops of L/4, L/8, L/16, all of which overlap-add the Hann² windows
    // to a constant.
    .oversamplingFactors = { 1, 2, 4 },
    .resolutionFactors = { 1, 2, 4 },
    .overlapDivisor = 4,
    .binDivisor = 2,
    .binAddend = 1,
    // 4096 samples up to 48001 Hz and 8192 above are the latencies the processor reports; the
    // frame multiplier is 1 so that every FFT size is at least the frame length.
    .lowRateBaseLength = 4096,
    .sampleRateThreshold = 48001,
    .highRateBaseLength = 8192,
    .frameMultiplier = 1,
    // One second plus a block is far more than a frame; the engine also enforces the minima a
    // frame, a block and a hop need, so odd sample rates stay safe.
    .inputRingMultiplier = 1,
    .outputRingMultiplier = 1,
    .spectrumValuesPerBin = 2,
    .responseValuesPerBin = 2,
    .analysisWindowRows = 1.0f,
    // 8/(3K) = 2/3: Hann analysis × Hann synthesis at hop L/(4d), divided by d, sums to
    // 3K/8 × gain, so the wet path has unity level.
    .synthesisWindowGain = 8.0f / 12.0f,
    // The tilt rises from a small floor (offset) at DC to the knee at 0.7 × 22050 Hz (≈ 15.4 kHz;
    // 30.9 kHz at the high rates) and stays flat above; scale/divisor sets its overall weight so
    // that a loud steady partial in the upper mids is pulled down by several dB at the default depth.
    .tiltKnee = 0.7f,
    .tiltScale = 3,
    .tiltOffset = 100,
    .tiltDivisor = 5,
};

} // namespace velvra
