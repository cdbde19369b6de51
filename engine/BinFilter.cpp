// Designs of the across-bin filters and their forward-backward run over a matrix.
#include "BinFilter.h"

#include "DspMatrix.h"

#include <cmath>
#include <numbers>

namespace velvra
{

namespace
{

// The bilinear-transform prototype has its digital cutoff at 1 radian; both designs map it onto
// the wanted cutoff with Constantinides' transformations.
const double prototypeK = 2.0 * std::tan (0.5);

// Half the target cutoff in radians per bin. Low sample rates (large ratio), huge values and
// non-numbers would otherwise reach cutoffs where the pole turns negative or leaves the unit
// circle; a not-a-number gives 0, the cutoff of a filter that stays finite on finite rows.
double halfCutoff (double fftSize, double value, double rateRatio) noexcept
{
    const double e = value / fftSize * std::numbers::pi * rateRatio * 0.5;
    if (! (e > 0.0))
        return 0.0;
    return e < BinFilter::maxHalfCutoff ? e : BinFilter::maxHalfCutoff;
}

struct Coefficients
{
    double b0, a1, a2, b1, b2;
};

struct State
{
    double z1 = 0.0;
    double z2 = 0.0;
};

Coefficients coefficientsOf (const BinFilter& f) noexcept { return { f.b0, f.a1, f.a2, f.b1, f.b2 }; }

// One step of direct form II with the sums in the order the filter record defines.
inline double step (const Coefficients& c, State& s, double x) noexcept
{
    const double w = x - c.a1 * s.z1 - c.a2 * s.z2;
    const double y = c.b1 * s.z1 + c.b0 * w + c.b2 * s.z2;
    s.z2 = s.z1;
    s.z1 = w;
    return y;
}

// The row passes drop the second-order terms, which both designs set to 0: that takes a multiply
// and a subtraction off the recursion's critical path. The results are those of step() but for
// the sign of an exact zero.
inline double firstOrderStep (const Coefficients& c, State& s, double x) noexcept
{
    const double w = x - c.a1 * s.z1;
    const double y = c.b1 * s.z1 + c.b0 * w;
    s.z2 = s.z1;
    s.z1 = w;
    return y;
}

State filterRow (double* row, int n, const Coefficients& c) noexcept
{
    State s;
    for (int j = 0; j < n; ++j)
        row[j] = firstOrderStep (c, s, row[j]);

    s = {};
    for (int j = n - 1; j >= 0; --j)
        row[j] = firstOrderStep (c, s, row[j]);
    return s;
}

// Each step waits on the previous one, so a single row runs at the latency of the recursion;
// two rows side by side keep both chains in flight at once.
State filterRowPair (double* r0, double* r1, int n, const Coefficients& c) noexcept
{
    State s0, s1;
    for (int j = 0; j < n; ++j)
    {
        r0[j] = firstOrderStep (c, s0, r0[j]);
        r1[j] = firstOrderStep (c, s1, r1[j]);
    }

    s0 = {};
    s1 = {};
    for (int j = n - 1; j >= 0; --j)
    {
        r0[j] = firstOrderStep (c, s0, r0[j]);
        r1[j] = firstOrderStep (c, s1, r1[j]);
    }
    return s1;
}

} // namespace

void BinFilter::designHighPass (double fftSize, double value, double rateRatio) noexcept
{
    const double e = halfCutoff (fftSize, value, rateRatio);
    const double k = prototypeK;
    const double alpha = -std::cos (e + 0.5) / std::cos (e - 0.5);
    const double l = k + 2.0 - alpha * k + 2.0 * alpha;
    b0 = (1.0 - alpha) * k / l;
    b1 = (alpha - 1.0) * k / l;
    a1 = (2.0 * alpha + alpha * k - k + 2.0) / l;
    a2 = 0.0;
    b2 = 0.0;
}

void BinFilter::designLowPass (double fftSize, double value, double rateRatio) noexcept
{
    const double e = halfCutoff (fftSize, value, rateRatio);
    const double k = prototypeK;
    const double alpha = std::sin (0.5 - e) / std::sin (e + 0.5);
    const double l = k + 2.0 - alpha * k + 2.0 * alpha;
    b0 = (1.0 - alpha) * k / l;
    b1 = b0;
    a1 = (k - 2.0 * alpha - alpha * k - 2.0) / l;
    a2 = 0.0;
    b2 = 0.0;
}

double BinFilter::processSample (double x) noexcept
{
    State s { z1, z2 };
    const double y = step (coefficientsOf (*this), s, x);
    z1 = s.z1;
    z2 = s.z2;
    return y;
}

void filterAcrossBins (DspMatrix& m, BinFilter& f) noexcept
{
    const Coefficients c = coefficientsOf (f);
    const int rows = m.getNumRows();
    const int n = m.getNumColumns();
    State last { f.z1, f.z2 };

    int r = 0;
    for (; r + 1 < rows; r += 2)
        last = filterRowPair (m.getRowPointer (r), m.getRowPointer (r + 1), n, c);
    if (r < rows)
        last = filterRow (m.getRowPointer (r), n, c);

    f.z1 = last.z1;
    f.z2 = last.z2;
}

} // namespace velvra
