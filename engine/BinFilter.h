// The first-order recursive filters that run along the bins of a magnitude spectrum, forwards
// and then backwards, so that smoothing and envelope removal shift nothing along the frequency axis.
#pragma once

namespace velvra
{

class DspMatrix;

// A second-order section in direct form II (leading feedback coefficient 1); both designs fill it
// with a first-order section, so a2 and b2 stay 0.
struct BinFilter
{
    double b0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    // Half the cutoff in radians per bin stays below this. Beyond π/2 the pole leaves the unit
    // circle; beyond π/4 it turns negative and the low-pass rings with alternating signs, which
    // would make a smoothed magnitude negative. The margin keeps the pole clearly positive.
    static constexpr double maxHalfCutoff = 0.78;

    // [any thread] Set the coefficients for this value (selectivity or sharpness) and leave the state alone.
    void designHighPass (double fftSize, double value, double rateRatio) noexcept;
    void designLowPass (double fftSize, double value, double rateRatio) noexcept;

    // [audio thread]
    void resetState() noexcept { z1 = z2 = 0.0; }
    double processSample (double x) noexcept;
};

// [audio thread] Filters every row in place, forwards and then backwards, clearing the state before
// each pass. Rows are taken in pairs so that two independent recursions overlap; each row's
// result is exactly what processSample gives row by row. The filter is left with the state of
// the last row's backward pass.
void filterAcrossBins (DspMatrix& m, BinFilter& f) noexcept;

} // namespace velvra
