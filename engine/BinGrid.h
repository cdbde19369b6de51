// The frequency grid on which the weighting bands are evaluated: z^-1 and z^-2 per column, in
// single precision, computed once per bin count so that evaluating a band costs only a few
// multiply-adds and one complex division per column.
#pragma once

#include <complex>
#include <vector>

namespace velvra
{

class BinGrid
{
public:
    struct Column
    {
        std::complex<float> zInverse;
        std::complex<float> zInverseSquared;
    };

    // [configure] Makes later setSize calls up to this many bins allocation-free.
    void reserve (int maxBins);
    // [configure] Fills the grid for this many bins; allocates only beyond what reserve() set, and
    // does nothing when the bin count is unchanged.
    void setSize (int bins);

    int getNumBins() const noexcept { return (int) columns.size(); }
    const Column& operator[] (int column) const noexcept { return columns[(std::size_t) column]; }

private:
    std::vector<Column> columns;
};

} // namespace velvra
