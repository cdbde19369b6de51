// Filling the band evaluation grid.
#include "BinGrid.h"

#include <cmath>
#include <numbers>

namespace velvra
{

void BinGrid::reserve (int maxBins)
{
    columns.reserve ((std::size_t) maxBins);
}

void BinGrid::setSize (int bins)
{
    if (bins == getNumBins())
        return;

    columns.resize ((std::size_t) (bins > 0 ? bins : 0));

    // The grid divides by the bin count, not by the bin count less one, so column i sits slightly
    // below the centre of bin i; the curves are drawn and applied on this grid as it is.
    for (int i = 0; i < bins; ++i)
    {
        const float fraction = (float) i / (float) bins * 2.0f;
        const float w = (float) ((double) fraction * std::numbers::pi * 0.5);
        const std::complex<float> z (std::cos (w), std::sin (w));
        columns[(std::size_t) i] = { std::pow (z, -1.0f), std::pow (z, -2.0f) };
    }
}

} // namespace velvra
