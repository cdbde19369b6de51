// Band responses on the bin grid, the weighting product with its change count, and the tilt ramp.
#include "BinGrid.h"
#include "DspMatrix.h"
#include "EngineConstants.h"
#include "WeightingBand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

using velvra::BinGrid;
using velvra::DspMatrix;
using velvra::WeightingBand;

namespace
{

constexpr double pi = std::numbers::pi;
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

BinGrid gridOf (int bins)
{
    BinGrid grid;
    grid.setSize (bins);
    return grid;
}

// The response has one row with a column per bin and must be sized here, before updateResponse
// fills it. It has to match the size of the grid passed along with it.
WeightingBand bandOf (std::int32_t type, double frequency, double width, double sensitivity, int bins)
{
    WeightingBand band;
    band.type = type;
    band.frequency = frequency;
    band.width = width;
    band.sensitivity = sensitivity;
    band.response.setSize (bins, 1);
    return band;
}

// |H|² of the same cookbook biquad, in double precision throughout, at w = π·column / bins. Single
// precision loses a little near the zeros of the high-pass at low frequencies, hence the small
// absolute allowance beside the relative one.
double referenceResponse (const WeightingBand& band, double sampleRate, int column, int bins)
{
    const double w0 = 2.0 * pi * band.frequency / sampleRate;
    const double s = std::sin (w0), c = std::cos (w0);
    double b0, b1, b2, a0, a1, a2;
    if (band.type == WeightingBand::peakingType)
    {
        // Width is a bandwidth in octaves. For 20000 Hz at 48000 with width 3, w0 / s is about
        // 5.24 and alpha about 58, so the coefficients b2 and a2 turn strongly negative.
        const double alpha = s * std::sinh (std::log (2.0) / 2.0 * band.width * w0 / s);
        // Dividing by 80 makes the power at the centre 10^(sensitivity / 20): the biquad's
        // amplitude there is a squared, and its power a to the fourth. A sensitivity of 6 gives
        // about 2.
        const double a = std::pow (10.0, band.sensitivity / 80.0);
        b0 = 1.0 + alpha * a, b1 = -2.0 * c, b2 = 1.0 - alpha * a;
        a0 = 1.0 + alpha / a, a1 = -2.0 * c, a2 = 1.0 - alpha / a;
    }
    else
    {
        // Here the square root of width plays the part of Q, so the power at the corner frequency
        // equals width itself.
        const double alpha = s / (2.0 * std::sqrt (band.width));
        const double sign = band.type == WeightingBand::highPassType ? 1.0 : -1.0;
        // The sign folds both filters into one form. High-pass has b0 = (1 + c) / 2 and b1 = -(1 +
        // c); low-pass has b0 = (1 - c) / 2 and b1 = 1 - c.
        b0 = (1.0 + sign * c) / 2.0, b1 = -sign * (1.0 + sign * c), b2 = b0;
        a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
    }
    // The angle divides by bins, not bins - 1, so the last column falls just short of half the
    // sample rate. The reference must follow the grid in this or the columns would drift apart.
    const std::complex<double> z1 = std::polar (1.0, -pi * column / bins);
    const std::complex<double> z2 = z1 * z1;
    return std::norm ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2));
}

bool allFiniteAndNonNegative (const DspMatrix& m)
{
    // The condition is negated as a whole so that a NaN fails it. Only row 0 is read, the one row
    // these matrices have.
    for (int j = 0; j < m.getNumColumns(); ++j)
        if (! (std::isfinite (m.getValue (j, 0)) && m.getValue (j, 0) >= 0.0))
            return false;
    return true;
}

} // namespace

TEST (WeightingBand, GridHoldsInversePowersOfTheUnitCircle)
{
    constexpr int bins = 2049;
    const BinGrid grid = gridOf (bins);
    ASSERT_EQ (grid.getNumBins(), bins);
    for (int i = 0; i < bins; ++i)
    {
        const std::complex<double> expected = std::polar (1.0, -pi * i / bins);
        // The grid stores single precision, hence a bound of 1e-6. The squares are stored as well
        // and are checked against the square of the double-precision value.
        EXPECT_LT (std::abs (std::complex<double> (grid[i].zInverse) - expected), 1e-6) << i;
        EXPECT_LT (std::abs (std::complex<double> (grid[i].zInverseSquared) - expected * expected), 1e-6) << i;
    }
    EXPECT_EQ (grid[0].zInverse, std::complex<float> (1.0f, 0.0f));
}

TEST (WeightingBand, ResponsesFollowTheDoublePrecisionBiquad)
{
    constexpr int bins = 2049;
    constexpr double fs = 48000.0;
    const BinGrid grid = gridOf (bins);
    struct Case
    {
        std::int32_t type;
        double frequency, width, sensitivity;
    };
    // The reference does not limit the frequency as updateResponse does, so new cases must stay
    // below WeightingBand::maxRelativeFrequency times the rate. The highest one here is 20000 /
    // 48000, about 0.417.
    const Case cases[] = {
        { WeightingBand::highPassType, 1600.0, 0.5, 0.0 },
        { WeightingBand::highPassType, 200.0, 3.0, 0.0 },
        { WeightingBand::lowPassType, 16000.0, 0.5, 0.0 },
        { WeightingBand::lowPassType, 5000.0, 0.1, 0.0 },
        { WeightingBand::peakingType, 2000.0, 0.5, 6.0 },
        { WeightingBand::peakingType, 300.0, 3.0, -12.0 },
        { WeightingBand::peakingType, 12000.0, 0.1, 12.0 },
        { WeightingBand::peakingType, 20000.0, 3.0, 12.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " at " << c.frequency << " Hz, width " << c.width);
        WeightingBand band = bandOf (c.type, c.frequency, c.width, c.sensitivity, bins);
        band.updateResponse (fs, grid);
        EXPECT_FALSE (band.changed);
        for (int i = 0; i < bins; ++i)
        {
            const double expected = referenceResponse (band, fs, i, bins);
            EXPECT_NEAR (band.response.getValue (i, 0), expected, 2e-3 * expected + 2e-5) << "column " << i;
        }
    }
}

// The evaluation writes the complex quotient and its magnitude out by hand; it must agree with the
// library's single-precision complex arithmetic, including its rule that finite / infinite is 0.
TEST (WeightingBand, EvaluationMatchesSinglePrecisionComplexArithmetic)
{
    constexpr int bins = 1025;
    const BinGrid grid = gridOf (bins);
    struct Case
    {
        float b0, b1, b2, a0, a1, a2;
    };
    // The rows after the first strain the float range. Adding 3e9 swallows the 1, and the squares
    // approach 4e19, whose own squares no longer fit a float. With 1e-20 the squared numerator
    // drops below the smallest normal float. With 1e30 the squared denominator overflows, where
    // the result must be 0.
    const Case cases[] = {
        { 0.9f, -1.8f, 0.9f, 1.2f, -1.8f, 0.8f },
        { 1.0f + 3e9f, -1.9f, 1.0f - 3e9f, 1.0f + 2e9f, -1.9f, 1.0f - 2e9f },
        { 1e-20f, 2e-20f, 1e-20f, 1.0f, 0.5f, 0.25f },
        { 1.0f, 0.0f, 0.0f, 1e30f, 1e30f, 0.0f },
    };
    for (const auto& c : cases)
    {
        // Type, frequency and the other settings play no part, because the coefficients go
        // straight to setBiquadResponse.
        WeightingBand band = bandOf (WeightingBand::peakingType, 0.0, 0.0, 0.0, bins);
        band.setBiquadResponse (c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, grid);
        for (int i = 0; i < bins; ++i)
        {
            const auto& z = grid[i];
            const std::complex<float> num = c.b0 + c.b1 * z.zInverse + c.b2 * z.zInverseSquared;
            const std::complex<float> den = c.a0 + c.a1 * z.zInverse + c.a2 * z.zInverseSquared;
            // Squaring both parts before dividing makes the magnitude of the quotient the power
            // response.
            const float expected = std::abs ((num * num) / (den * den));
            // Columns where the library's own arithmetic gives no finite value offer nothing to
            // compare with and are passed over.
            if (std::isfinite (expected))
            {
                ASSERT_FLOAT_EQ ((float) band.response.getValue (i, 0), expected) << "column " << i << " b0 " << c.b0;
            }
        }
    }
}

// On a grid whose column 256 of 1024 lies exactly on w0 = π/4 (an eighth of the sample rate).
TEST (WeightingBand, ValueAtTheBandsOwnFrequency)
{
    constexpr int bins = 1024, centre = 256;
    constexpr double fs = 48000.0, f = fs / 8.0;
    const BinGrid grid = gridOf (bins);
    struct Case
    {
        std::int32_t type;
        double width, sensitivity, expected;
    };
    // For peaking bands the value at the centre depends on sensitivity alone: 6 gives 10^0.3,
    // about 1.995, whatever the width. For the other two types it equals the width.
    const Case cases[] = {
        { WeightingBand::peakingType, 0.5, 6.0, std::pow (10.0, 6.0 / 20.0) },
        { WeightingBand::peakingType, 0.5, -6.0, std::pow (10.0, -6.0 / 20.0) },
        { WeightingBand::peakingType, 2.0, 12.0, std::pow (10.0, 12.0 / 20.0) },
        { WeightingBand::highPassType, 0.5, 0.0, 0.5 },
        { WeightingBand::highPassType, 2.0, 0.0, 2.0 },
        { WeightingBand::lowPassType, 0.5, 0.0, 0.5 },
        { WeightingBand::lowPassType, 0.1, 0.0, 0.1 },
    };
    for (const auto& c : cases)
    {
        WeightingBand band = bandOf (c.type, f, c.width, c.sensitivity, bins);
        band.updateResponse (fs, grid);
        EXPECT_NEAR (band.response.getValue (centre, 0), c.expected, 1e-5 * c.expected)
            << "type " << c.type << " width " << c.width << " sensitivity " << c.sensitivity;
    }
}

TEST (WeightingBand, PeakingWithoutSensitivityIsNeutral)
{
    constexpr int bins = 4097;
    const BinGrid grid = gridOf (bins);
    for (double frequency : { 20.0, 2000.0, 19000.0 })
        for (double width : { 0.1, 3.0 })
        {
            // With sensitivity 0 the numerator and denominator have the same coefficients, so
            // their quotient is 1 in every column apart from rounding.
            WeightingBand band = bandOf (WeightingBand::peakingType, frequency, width, 0.0, bins);
            band.updateResponse (44100.0, grid);
            for (int i = 0; i < bins; ++i)
                ASSERT_NEAR (band.response.getValue (i, 0), 1.0, 1e-5) << frequency << " Hz, column " << i;
        }
}

TEST (WeightingBand, AnyOtherTypeEvaluatesNothing)
{
    const BinGrid grid = gridOf (16);
    // Type 7 matches none of the three known types. The response must keep the 0.25 written
    // beforehand, yet the changed flag is still cleared, so the band is not taken up again on the
    // next update.
    WeightingBand band = bandOf (7, 1000.0, 0.5, 0.0, 16);
    band.response.fill (0.25);
    band.updateResponse (48000.0, grid);
    EXPECT_FALSE (band.changed);
    EXPECT_EQ (band.response.getValue (5, 0), 0.25);
}

// Every reachable setting, and settings no control can reach, must leave a finite, non-negative
// response: a single non-number would spread through every later frame.
TEST (WeightingBand, ResponseStaysFiniteForEverySetting)
{
    constexpr int bins = 4097;
    const BinGrid grid = gridOf (bins);
    const std::int32_t types[] = { WeightingBand::highPassType, WeightingBand::lowPassType, WeightingBand::peakingType };

    // The grid includes bands far above half the rate, such as 20000 Hz at 8000, which only work
    // because the frequency is limited first.
    for (double fs : { 8000.0, 22050.0, 32000.0, 44100.0, 96000.0, 768000.0 })
        for (double frequency : { 20.0, 200.0, 3000.0, 11025.0, 15800.0, 20000.0 })
            for (double width : { 0.1, 1.0, 3.0 })
                for (double sensitivity : { -12.0, 12.0 })
                    for (auto type : types)
                    {
                        WeightingBand band = bandOf (type, frequency, width, sensitivity, bins);
                        band.updateResponse (fs, grid);
                        ASSERT_TRUE (allFiniteAndNonNegative (band.response))
                            << "type " << type << " " << frequency << " Hz at " << fs << " width " << width
                            << " sensitivity " << sensitivity;
                    }

    struct Case
    {
        double frequency, width, sensitivity, fs;
    };
    // Each row breaks the formulas in its own way: a zero rate divides by zero, a negative width
    // has no real square root, and a sensitivity of 1e6 asks for 10^12500, beyond even double
    // precision.
    const Case absurd[] = {
        { notANumber, 0.5, 6.0, 48000.0 },   { 1000.0, notANumber, 6.0, 48000.0 }, { 1000.0, 0.5, notANumber, 48000.0 },
        { 1000.0, 0.5, 6.0, notANumber },    { 1000.0, 0.5, 6.0, 0.0 },      { -1000.0, 0.5, 6.0, 48000.0 },
        { inf, 0.5, 6.0, 48000.0 },   { 1000.0, inf, 6.0, 48000.0 }, { 1000.0, 1e30, 6.0, 48000.0 },
        { 1000.0, 0.0, 6.0, 48000.0 }, { 1000.0, -1.0, 6.0, 48000.0 }, { 1000.0, 0.5, 1e6, 48000.0 },
        { 1000.0, 0.5, -1e6, 48000.0 }, { 23000.0, 40.0, 12.0, 48000.0 },
    };
    for (const auto& c : absurd)
        for (auto type : types)
        {
            WeightingBand band = bandOf (type, c.frequency, c.width, c.sensitivity, bins);
            band.updateResponse (c.fs, grid);
            EXPECT_TRUE (allFiniteAndNonNegative (band.response))
                << "type " << type << " " << c.frequency << " Hz at " << c.fs << " width " << c.width
                << " sensitivity " << c.sensitivity;
        }
}

TEST (WeightingBand, BandsAtOrAboveHalfTheRateAreEvaluatedJustBelowIt)
{
    constexpr int bins = 2049;
    constexpr double fs = 32000.0;
    const BinGrid grid = gridOf (bins);
    // This band sits exactly on the limit and serves as the reference. 15800 Hz is 0.494 of the
    // rate, still under one half, yet it must already match the limit bit for bit, as must 16000
    // and 40000.
    WeightingBand atLimit = bandOf (WeightingBand::peakingType, WeightingBand::maxRelativeFrequency * fs, 3.0, 12.0, bins);
    atLimit.updateResponse (fs, grid);
    for (double frequency : { 15800.0, 16000.0, 40000.0 })
    {
        WeightingBand band = bandOf (WeightingBand::peakingType, frequency, 3.0, 12.0, bins);
        band.updateResponse (fs, grid);
        for (int i = 0; i < bins; ++i)
            ASSERT_EQ (band.response.getValue (i, 0), atLimit.response.getValue (i, 0)) << frequency << " Hz";
    }
}

namespace
{

struct WeightingFixture
{
    static constexpr int bins = 513;
    static constexpr double fs = 44100.0;
    // Responses are squared magnitudes and so cannot be negative; a column still holding this
    // value proves that its band was not evaluated.
    static constexpr double untouched = -7.0; // no evaluation can produce this

    WeightingFixture()
    {
        curve.setSize (bins, 1);
        const double frequencies[] = { 1600.0, 2000.0, 4000.0, 8000.0, 16000.0 };
        for (int b = 0; b < 5; ++b)
        {
            const auto type = b == 0 ? WeightingBand::highPassType
                              : b == 4 ? WeightingBand::lowPassType
                                       : WeightingBand::peakingType;
            bands[(size_t) b] = bandOf (type, frequencies[b], 0.5, 6.0, bins);
        }
        // The forced update evaluates all five bands, clears their changed flags and brings the
        // change count to 1, the state the tests start from. The grid is ready by then because
        // member initialisers run before the constructor body.
        velvra::updateWeighting (bands, curve, fs, grid, true, false);
    }

    void poisonResponses()
    {
        for (auto& band : bands)
            band.response.fill (untouched);
    }

    BinGrid grid = gridOf (bins);
    std::array<WeightingBand, 5> bands;
    DspMatrix curve;
};

} // namespace

TEST (Weighting, ChangeCountAndEvaluationRules)
{
    struct Case
    {
        bool force, rebuild;
        std::array<bool, 5> changed;
        bool expectRebuilt;
    };
    // Force evaluates every band, a changed flag only its own, and rebuild alone multiplies the
    // existing responses again. Two changed bands still cause a single rebuild, so the count goes
    // from 1 to 2, not 3.
    const Case cases[] = {
        { false, false, {}, false },
        { false, false, { false, false, true, false, false }, true },
        { false, false, { true, false, false, false, true }, true },
        { false, true, {}, true },
        { true, false, {}, true },
        { true, true, {}, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "force " << c.force << " rebuild " << c.rebuild);
        WeightingFixture w;
        ASSERT_EQ (w.curve.getChangeCount(), 1) << "the forced update after sizing";
        // The poison has to follow the fixture's own forced update, which would otherwise
        // overwrite it.
        w.poisonResponses();
        for (int b = 0; b < 5; ++b)
            w.bands[(size_t) b].changed = c.changed[(size_t) b];

        const bool rebuilt = velvra::updateWeighting (w.bands, w.curve, w.fs, w.grid, c.force, c.rebuild);

        EXPECT_EQ (rebuilt, c.expectRebuilt);
        EXPECT_EQ (w.curve.getChangeCount(), c.expectRebuilt ? 2 : 1);
        for (int b = 0; b < 5; ++b)
        {
            const bool evaluated = c.force || c.changed[(size_t) b];
            // One column is enough to tell, since an evaluation writes the whole response.
            EXPECT_EQ (w.bands[(size_t) b].response.getValue (10, 0) != WeightingFixture::untouched, evaluated) << "band " << b;
            EXPECT_FALSE (w.bands[(size_t) b].changed);
        }
    }
}

TEST (Weighting, CurveIsTheProductOfTheEnabledBands)
{
    WeightingFixture w;
    w.bands[1].enabled = false;
    w.bands[3].enabled = false;
    // Switching a band off does not set its changed flag, so the rebuild argument has to ask for
    // the new product.
    velvra::updateWeighting (w.bands, w.curve, w.fs, w.grid, false, true);
    for (int i = 0; i < w.bins; ++i)
    {
        const double expected = w.bands[0].response.getValue (i, 0) * w.bands[2].response.getValue (i, 0)
                              * w.bands[4].response.getValue (i, 0);
        EXPECT_DOUBLE_EQ (w.curve.getValue (i, 0), expected);
    }

    for (auto& band : w.bands)
        band.enabled = false;
    // With no band enabled the product is empty and the curve must be 1 throughout, not 0 or the
    // former curve.
    velvra::updateWeighting (w.bands, w.curve, w.fs, w.grid, false, true);
    for (int i = 0; i < w.bins; ++i)
        EXPECT_EQ (w.curve.getValue (i, 0), 1.0);
}

TEST (Weighting, NegativeOrUnusableProductsBecomeZero)
{
    WeightingFixture w;
    for (auto& band : w.bands)
        band.enabled = false;
    // With a single band enabled its response reaches the curve unmultiplied, so the two planted
    // values meet the final check on the product directly.
    w.bands[2].enabled = true;
    w.bands[2].response.setValue (-0.5, 3, 0);
    w.bands[2].response.setValue (notANumber, 4, 0);
    // Force must be false: it would evaluate the band again and wipe out the planted values.
    velvra::updateWeighting (w.bands, w.curve, w.fs, w.grid, false, true);
    EXPECT_EQ (w.curve.getValue (3, 0), 0.0);
    EXPECT_EQ (w.curve.getValue (4, 0), 0.0);
}

TEST (Weighting, StaysFiniteWithABandPastHalfTheRate)
{
    constexpr int bins = 2049;
    constexpr double fs = 32000.0;
    const BinGrid grid = gridOf (bins);
    std::array<WeightingBand, 5> bands;
    // Five identical bands stack up: each peaks at 10^0.6, about 4, so their product reaches about
    // 1000 near the top of the range.
    for (auto& band : bands)
        band = bandOf (WeightingBand::peakingType, 15800.0, 3.0, 12.0, bins);
    DspMatrix curve;
    curve.setSize (bins, 1);
    velvra::updateWeighting (bands, curve, fs, grid, true, false);
    EXPECT_TRUE (allFiniteAndNonNegative (curve));
}

TEST (Tilt, RisesLinearlyToTheKneeAndStaysFlat)
{
    const velvra::EngineConstants& k = velvra::defaultEngineConstants;
    struct Case
    {
        double fs;
        int bins;
    };
    const Case cases[] = { { 44100.0, 2049 }, { 48000.0, 4097 }, { 96000.0, 8193 }, { 192000.0, 16385 },
                           { 8000.0, 2049 },  { 0.0, 2049 },     { notANumber, 2049 },     { -44100.0, 2049 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fs << " Hz, " << c.bins << " bins");
        DspMatrix tilt;
        tilt.setSize (c.bins, 1);
        velvra::updateTilt (tilt, c.fs, k);

        const double denominator = (double) ((c.bins - 1) * k.tiltDivisor);
        // Bin 0 starts at the offset, not at zero, and each bin up to the knee adds tiltScale /
        // denominator.
        EXPECT_DOUBLE_EQ (tilt.getValue (0, 0), k.tiltOffset / denominator * k.tiltScale);

        // The ratio keeps the knee at about the same frequency when the rate changes. The
        // reference rate doubles along with the frame length, so 48000 and 96000 both give
        // 0.91875.
        const double ratio = (c.fs > 48001.0 ? 88200.0 : 44100.0) / c.fs;
        const double kneeEstimate = c.bins * (double) k.tiltKnee * ratio;
        // A zero or NaN rate gives no finite estimate, and the knee then moves to the end, so the
        // ramp never flattens. Finite estimates are clamped to 0 and bins before the cast, because
        // converting an out-of-range double to int is undefined.
        const int knee = std::isfinite (kneeEstimate) ? (int) std::clamp (kneeEstimate, 0.0, (double) c.bins) : c.bins;
        const double step = k.tiltScale / denominator;
        for (int i = 1; i < c.bins; ++i)
        {
            ASSERT_TRUE (std::isfinite (tilt.getValue (i, 0)));
            const double rise = tilt.getValue (i, 0) - tilt.getValue (i - 1, 0);
            // The step into the knee bin itself still rises. Beyond it the values are copies of
            // one another, so their difference must be exactly 0, while the rising part needs a
            // tolerance for rounding.
            if (i <= knee)
                ASSERT_NEAR (rise, step, 1e-12) << "bin " << i;
            else
                ASSERT_EQ (rise, 0.0) << "bin " << i;
        }
    }
}
