// Band responses in single precision on the bin grid, the weighting product and the tilt ramp.
#include "WeightingBand.h"

#include "BinGrid.h"
#include "EngineConstants.h"
#include "EngineMath.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace velvra
{

namespace
{

struct BandAngle
{
    float w0, s, c;
};

BandAngle bandAngle (double relativeFrequency) noexcept
{
    double x = relativeFrequency;
    if (! (x > WeightingBand::minRelativeFrequency)) // also catches a not-a-number
        x = WeightingBand::minRelativeFrequency;
    else if (x > WeightingBand::maxRelativeFrequency)
        x = WeightingBand::maxRelativeFrequency;

    const float w0 = (float) (2.0 * std::numbers::pi * x);
    return { w0, std::sin (w0), std::cos (w0) };
}

float passAlpha (float s, double q) noexcept
{
    return (float) ((double) s / (2.0 * std::sqrt (q)));
}

// A value that could not be evaluated (an overflow, or non-numbers in the band settings) becomes
// 1, the neutral factor of the weighting product: the band then neither removes the suppression
// at that bin, as 0 would, nor multiplies it by an arbitrary amount.
float sanitised (float value) noexcept
{
    return value >= 0.0f && value <= std::numeric_limits<float>::max() ? value : 1.0f;
}

// |n / d| of single-precision complex values. The quotient and the magnitude are formed in double
// precision and rounded to single, which is how GCC's runtime divides and glibc measures them, so
// the values equal std::abs (n / d); written out, it saves two library calls per column. A result
// that is not finite is left to the library, whose special cases (finite / infinite = 0) then apply.
float magnitudeOfQuotient (std::complex<float> n, std::complex<float> d) noexcept
{
    const double a = n.real(), b = n.imag(), c = d.real(), e = d.imag();
    const double denominator = c * c + e * e;
    const float re = (float) ((a * c + b * e) / denominator);
    const float im = (float) ((b * c - a * e) / denominator);
    const float magnitude = (float) std::sqrt ((double) re * re + (double) im * im);
    return std::isfinite (magnitude) ? magnitude : std::abs (n / d);
}

} // namespace

void WeightingBand::updateResponse (double sampleRate, const BinGrid& grid) noexcept
{
    const double x = frequency / sampleRate;
    switch (type)
    {
        case highPassType: setHighPassResponse (x, width, grid); break;
        case lowPassType: setLowPassResponse (x, width, grid); break;
        case peakingType: setPeakResponse (x, width, sensitivity, grid); break;
        default: break;
    }
    changed = false;
}

void WeightingBand::setHighPassResponse (double relativeFrequency, double q, const BinGrid& grid) noexcept
{
    const auto [w0, s, c] = bandAngle (relativeFrequency);
    const float alpha = passAlpha (s, q);
    setBiquadResponse ((1.0f + c) / 2.0f, -(1.0f + c), (1.0f + c) / 2.0f,
                       1.0f + alpha, -2.0f * c, 1.0f - alpha, grid);
}

void WeightingBand::setLowPassResponse (double relativeFrequency, double q, const BinGrid& grid) noexcept
{
    const auto [w0, s, c] = bandAngle (relativeFrequency);
    const float alpha = passAlpha (s, q);
    setBiquadResponse ((1.0f - c) / 2.0f, 1.0f - c, (1.0f - c) / 2.0f,
                       1.0f + alpha, -2.0f * c, 1.0f - alpha, grid);
}

void WeightingBand::setPeakResponse (double relativeFrequency, double widthOctaves, double sensitivityDb,
                                     const BinGrid& grid) noexcept
{
    const auto [w0, s, c] = bandAngle (relativeFrequency);
    const float bandwidth = (float) widthOctaves;
    const double shape = std::numbers::ln2 / 2.0 * (double) bandwidth * (double) w0 / (double) s;
    const float alpha = (float) ((double) s * std::sinh (shape));
    // The peak gain is half the sensitivity in decibels: squaring the magnitude restores the whole.
    const float a = (float) std::pow (10.0, sensitivityDb * 0.5 / 40.0);
    setBiquadResponse (1.0f + alpha * a, -2.0f * c, 1.0f - alpha * a,
                       1.0f + alpha / a, -2.0f * c, 1.0f - alpha / a, grid);
}

void WeightingBand::setBiquadResponse (float b0, float b1, float b2, float a0, float a1, float a2,
                                       const BinGrid& grid) noexcept
{
    if (response.getNumRows() < 1)
        return;

    const int n = std::min (response.getNumColumns(), grid.getNumBins());
    double* out = response.getRowPointer (0);
    for (int i = 0; i < n; ++i)
    {
        const BinGrid::Column& z = grid[i];
        const std::complex<float> num = b0 + b1 * z.zInverse + b2 * z.zInverseSquared;
        const std::complex<float> den = a0 + a1 * z.zInverse + a2 * z.zInverseSquared;
        const float value = den == std::complex<float>() ? 0.0f : magnitudeOfQuotient (num * num, den * den);
        out[i] = (double) sanitised (value);
    }
}

bool updateWeighting (std::array<WeightingBand, 5>& bands, DspMatrix& curve, double sampleRate,
                      const BinGrid& grid, bool force, bool rebuild) noexcept
{
    bool evaluated = false;
    for (auto& band : bands)
    {
        if (band.changed || force)
        {
            band.updateResponse (sampleRate, grid);
            evaluated = true;
        }
    }

    if ((! evaluated && ! rebuild) || curve.getNumRows() < 1)
        return false;

    // Band by band rather than bin by bin: the same products in the same order, but each pass
    // runs straight along two rows.
    const int n = curve.getNumColumns();
    double* out = curve.getRowPointer (0);
    std::fill_n (out, n, 1.0);
    for (const auto& band : bands)
    {
        if (! band.enabled)
            continue;
        const int m = std::min (n, band.response.getNumColumns());
        const double* r = band.response.getRowPointer (0);
        for (int i = 0; i < m; ++i)
            out[i] *= r[i];
    }

    for (int i = 0; i < n; ++i)
        out[i] = out[i] > 0.0 ? out[i] : 0.0; // negatives and non-numbers alike become 0

    curve.incrementChangeCount();
    return true;
}

void updateTilt (DspMatrix& tilt, double sampleRate, const EngineConstants& constants) noexcept
{
    const int bins = tilt.getNumColumns();
    if (tilt.getNumRows() < 1 || bins < 1)
        return;

    // At low or unusable sample rates the knee lies beyond the last bin; limiting it first keeps
    // the conversion to int defined.
    double knee = std::trunc ((double) bins * (double) constants.tiltKnee * rateRatio (sampleRate, constants));
    if (! (knee < (double) bins))
        knee = (double) bins;
    else if (knee < 0.0)
        knee = 0.0;
    const int kneeBin = (int) knee;

    const int denominator = (bins - 1) * constants.tiltDivisor;
    const double scale = (double) constants.tiltScale;
    const double offset = (double) constants.tiltOffset;
    double* out = tilt.getRowPointer (0);
    for (int i = 0; i < bins; ++i)
        out[i] = ((double) std::min (i, kneeBin) + offset) / (double) denominator * scale;
}

} // namespace velvra
