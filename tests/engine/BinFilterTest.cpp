// The across-bin filters: their designs, the limit on the cutoff, and the zero-phase run over rows.
#include "BinFilter.h"
#include "DspMatrix.h"
#include "EngineMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using velvra::BinFilter;
using velvra::DspMatrix;

namespace
{

constexpr double pi = std::numbers::pi;
// With e = 0.5 this is about 1.0926, so the prototype has b0 = b1 = K / (K + 2) ≈ 0.3533 and its
// pole at (2 - K) / (K + 2) ≈ 0.2934, which equals tan(π/4 - 0.5).
const double prototypeK = 2.0 * std::tan (0.5);

// The value that puts half the cutoff at e for this FFT size and rate ratio.
double valueForHalfCutoff (double e, double fftSize, double ratio)
{
    // Solves e = π · ratio · value / (2 · fftSize) for the value: e = 0.05 at size 4096 and ratio
    // 1 gives about 130.4.
    return e * 2.0 * fftSize / (pi * ratio);
}

DspMatrix rowsOf (const std::vector<std::vector<double>>& rows)
{
    DspMatrix m;
    // Columns are bins and come first. The width is taken from the first row, so there must be at
    // least one row and all must have the same length.
    m.setSize ((int) rows[0].size(), (int) rows.size());
    for (int r = 0; r < (int) rows.size(); ++r)
        for (int j = 0; j < (int) rows[(size_t) r].size(); ++j)
            m.setValue (rows[(size_t) r][(size_t) j], j, r);
    return m;
}

// Copies the row out, so that whole rows can be compared with == and a later filter run cannot
// change the result.
std::vector<double> row (const DspMatrix& m, int r)
{
    return { m.getRowPointer (r), m.getRowPointer (r) + m.getNumColumns() };
}

BinFilter lowPassAt (double e)
{
    BinFilter f;
    f.designLowPass (4096.0, valueForHalfCutoff (e, 4096.0, 1.0), 1.0);
    return f;
}

BinFilter highPassAt (double e)
{
    BinFilter f;
    f.designHighPass (4096.0, valueForHalfCutoff (e, 4096.0, 1.0), 1.0);
    return f;
}

} // namespace

TEST (BinFilterInputs, RateRatioAndWarpFeedingTheDesigns)
{
    EXPECT_DOUBLE_EQ (velvra::rateRatio (44100.0, velvra::defaultEngineConstants), 1.0);
    // The numerator doubles between 48001 and 48002 Hz: the ratio jumps from about 0.919 to about
    // 1.837.
    EXPECT_DOUBLE_EQ (velvra::rateRatio (48001.0, velvra::defaultEngineConstants), 44100.0 / 48001.0);
    EXPECT_DOUBLE_EQ (velvra::rateRatio (48002.0, velvra::defaultEngineConstants), 88200.0 / 48002.0);
    for (double a : { 5.0, 15.0 })
        for (double x : { 0.0, 0.3, 1.0 })
            EXPECT_NEAR (velvra::inverseWarp (velvra::warp (x, a), a), x, 1e-12);
    // The round trip above would also pass with the two functions exchanged; this fixed value
    // tells them apart.
    EXPECT_DOUBLE_EQ (velvra::warp (0.5, 3.0), 1.0 / 3.0);
}

TEST (BinFilter, HalfCutoffOfHalfARadianIsThePrototype)
{
    const BinFilter lp = lowPassAt (0.5);
    EXPECT_NEAR (lp.b0, prototypeK / (prototypeK + 2.0), 1e-12);
    EXPECT_NEAR (lp.b1, prototypeK / (prototypeK + 2.0), 1e-12);
    EXPECT_NEAR (lp.a1, (prototypeK - 2.0) / (prototypeK + 2.0), 1e-12);
    // Exactly zero, not merely close: the design is first order, so the second-order terms must
    // drop out.
    EXPECT_EQ (lp.a2, 0.0);
    EXPECT_EQ (lp.b2, 0.0);
}

// Both designs put the pole at tan(π/4 − e); the design limits e to 0..maxHalfCutoff, so the pole
// stays in (0, 1] and the gains at the passband edge stay 1 whatever the inputs.
TEST (BinFilter, CutoffIsLimitedToAStablePositivePole)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double top = BinFilter::maxHalfCutoff;
    struct Case
    {
        double fftSize, value, ratio, expectedE;
    };
    // 0.77 lies just under π/4 ≈ 0.785 and must pass unchanged. Unlimited, 1.2 would put the pole
    // at about -0.44, and π/2 + 0.3 at about -1.89, outside the unit circle. Infinite quotients,
    // such as those from a zero size, land on the upper limit; negative values and NaN land on 0.
    const Case cases[] = {
        { 4096.0, valueForHalfCutoff (0.1, 4096.0, 1.0), 1.0, 0.1 },
        { 4096.0, valueForHalfCutoff (0.5, 4096.0, 1.0), 1.0, 0.5 },
        { 4096.0, valueForHalfCutoff (0.77, 4096.0, 1.0), 1.0, 0.77 },
        { 4096.0, valueForHalfCutoff (pi / 4.0, 4096.0, 1.0), 1.0, top },
        { 4096.0, valueForHalfCutoff (1.2, 4096.0, 1.0), 1.0, top },
        { 4096.0, valueForHalfCutoff (pi / 2.0 + 0.3, 4096.0, 1.0), 1.0, top },
        { 4096.0, 800.0, velvra::rateRatio (8000.0, velvra::defaultEngineConstants), top }, // largest sharpness at a low rate
        { 4096.0, 1.0e300, 1.0, top },
        { 4096.0, inf, 1.0, top },
        { 0.0, 30.0, 1.0, top },
        { 4096.0, 30.0, velvra::rateRatio (0.0, velvra::defaultEngineConstants), top },
        { 4096.0, -30.0, 1.0, 0.0 },
        { 4096.0, 0.0, 1.0, 0.0 },
        { 4096.0, notANumber, 1.0, 0.0 },
        { notANumber, 30.0, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "N " << c.fftSize << " value " << c.value << " ratio " << c.ratio);
        BinFilter lp, hp;
        lp.designLowPass (c.fftSize, c.value, c.ratio);
        hp.designHighPass (c.fftSize, c.value, c.ratio);
        const double pole = std::tan (pi / 4.0 - c.expectedE);
        // The denominator is 1 + a1/z, so the pole is -a1, and both designs must share it.
        EXPECT_NEAR (-lp.a1, pole, 1e-12);
        EXPECT_NEAR (-hp.a1, pole, 1e-12);
        EXPECT_GT (pole, 0.0);

        EXPECT_TRUE (std::isfinite (lp.b0) && std::isfinite (hp.b0) && std::isfinite (hp.b1));
        if (c.expectedE > 0.0) // at e = 0 the low-pass passes nothing and its DC gain is 0/0
        {
            // At DC z is 1, so the gain is the plain sum of the coefficients: for e = 0.5, 0.7066
            // / 0.7066.
            EXPECT_NEAR ((lp.b0 + lp.b1) / (1.0 + lp.a1), 1.0, 1e-12) << "low-pass gain at DC";
        }
        // At the highest frequency z is -1, which flips the sign of b1 and a1. The denominator is
        // 1 + pole, so this check also holds at e = 0.
        EXPECT_NEAR ((hp.b0 - hp.b1) / (1.0 - hp.a1), 1.0, 1e-12) << "high-pass gain at the top";
    }
}

TEST (BinFilter, DesignLeavesTheStateAlone)
{
    BinFilter f;
    // Two different non-zero values, so that a design that cleared or swapped the state would
    // show.
    f.z1 = 3.0;
    f.z2 = 4.0;
    f.designLowPass (4096.0, 160.0, 1.0);
    f.designHighPass (4096.0, 30.0, 1.0);
    EXPECT_EQ (f.z1, 3.0);
    EXPECT_EQ (f.z2, 4.0);
}

TEST (BinFilterAcrossBins, ZeroRowsStayZero)
{
    for (BinFilter f : { lowPassAt (0.05), highPassAt (0.05) })
    {
        DspMatrix m;
        // Nothing is written to the matrix afterwards, so the test also relies on setSize leaving
        // zeros.
        m.setSize (257, 2);
        filterAcrossBins (m, f);
        for (int r = 0; r < 2; ++r)
            for (double v : row (m, r))
                EXPECT_EQ (v, 0.0);
    }
}

TEST (BinFilterAcrossBins, ConstantRowPassesTheLowPassAndVanishesThroughTheHighPass)
{
    constexpr int n = 2049;
    // At e = 0.05 the pole is about 0.905, and 0.905 to the power of 400 is about 1e-17, far below
    // the tolerance of 1e-9.
    const int edge = 400; // start-up transients of both passes decay well within this
    DspMatrix lowRow = rowsOf ({ std::vector<double> (n, 2.5) });
    // Copied before either run, because filterAcrossBins overwrites its matrix.
    DspMatrix highRow = lowRow;
    BinFilter lp = lowPassAt (0.05);
    BinFilter hp = highPassAt (0.05);
    filterAcrossBins (lowRow, lp);
    filterAcrossBins (highRow, hp);
    for (int j = edge; j < n - edge; ++j)
    {
        EXPECT_NEAR (lowRow.getValue (j, 0), 2.5, 1e-9);
        EXPECT_NEAR (highRow.getValue (j, 0), 0.0, 1e-9);
    }
}

TEST (BinFilterAcrossBins, CentredImpulseComesOutSymmetric)
{
    // An odd length leaves 1024 bins on each side of the centre.
    constexpr int n = 2049, centre = n / 2;
    for (BinFilter f : { lowPassAt (0.05), lowPassAt (0.7), highPassAt (0.05) })
    {
        std::vector<double> impulse (n, 0.0);
        impulse[centre] = 1.0;
        DspMatrix m = rowsOf ({ impulse });
        filterAcrossBins (m, f);

        // An all-zero row would pass the symmetry check below, so the impulse must first be seen
        // to survive.
        EXPECT_GT (std::abs (m.getValue (centre, 0)), 0.0);
        for (int k = 1; k < centre; ++k)
            EXPECT_NEAR (m.getValue (centre + k, 0), m.getValue (centre - k, 0), 1e-15) << "offset " << k;
    }
}

// Rows are filtered two at a time; every row must still get exactly what processSample gives it
// alone, forwards and then backwards from a cleared state, and the filter keeps the last state.
TEST (BinFilterAcrossBins, PairedRowsMatchProcessSampleExactly)
{
    constexpr int n = 301;
    // One row has no partner, two make a pair, and three make a pair with one left over.
    for (int rows : { 1, 2, 3 })
    {
        SCOPED_TRACE (testing::Message() << rows << " rows");
        std::vector<std::vector<double>> input ((size_t) rows, std::vector<double> (n));
        // The phase and the added ramp depend on r, so a mix-up between paired rows changes the
        // result.
        for (int r = 0; r < rows; ++r)
            for (int j = 0; j < n; ++j)
                input[(size_t) r][(size_t) j] = std::sin (0.37 * j + r) + 0.1 * r * (j % 7);

        for (BinFilter design : { lowPassAt (0.3), highPassAt (0.3) })
        {
            BinFilter reference = design;
            std::vector<std::vector<double>> expected = input;
            for (auto& x : expected)
            {
                reference.resetState();
                for (int j = 0; j < n; ++j)
                    x[(size_t) j] = reference.processSample (x[(size_t) j]);
                // The backward pass starts from silence too; without this it would begin with the
                // tail of the forward pass.
                reference.resetState();
                for (int j = n - 1; j >= 0; --j)
                    x[(size_t) j] = reference.processSample (x[(size_t) j]);
            }

            DspMatrix m = rowsOf (input);
            BinFilter f = design;
            f.z1 = 7.0; // stale state from an earlier frame must not leak in
            filterAcrossBins (m, f);
            for (int r = 0; r < rows; ++r)
                EXPECT_EQ (row (m, r), expected[(size_t) r]);
            // The reference took the rows in order, so it holds the state after the last row's
            // backward pass: with three rows, that of the unpaired one.
            EXPECT_EQ (f.z1, reference.z1);
            EXPECT_EQ (f.z2, reference.z2);

            // A second run over the same input gives the same rows again.
            DspMatrix again = rowsOf (input);
            // f still carries the state of the first run, so equal rows show that each run clears
            // it by itself.
            filterAcrossBins (again, f);
            for (int r = 0; r < rows; ++r)
                EXPECT_EQ (row (again, r), expected[(size_t) r]);
        }
    }
}
