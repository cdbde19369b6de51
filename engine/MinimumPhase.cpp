// Homomorphic minimum-phase construction with the half cepstrum fold.
#include "MinimumPhase.h"

#include "BinMath.h"
#include "Fft.h"
#include "VectorMath.h"

#include <algorithm>

namespace velvra
{

namespace
{
    // Each bin's (log magnitude, phase) becomes e^re × (cos im, sin im). The bins are split into
    // separate real and imaginary runs of a small stack chunk, so that the vector maths can work
    // on contiguous values.
    VELVRA_VECTOR_CLONES void toPolar (double* interleaved, int bins) noexcept
    {
        constexpr int chunk = 64;
        for (int start = 0; start < bins; start += chunk)
        {
            const int count = std::min (chunk, bins - start);
            double* p = interleaved + 2 * start;
            double re[chunk], im[chunk], magnitude[chunk], cosine[chunk];
            for (int k = 0; k < count; ++k)
            {
                re[k] = p[2 * k];
                im[k] = p[2 * k + 1];
            }
            expOf (re, magnitude, (std::size_t) count);
            sinCosOf (im, im, cosine, (std::size_t) count);
            for (int k = 0; k < count; ++k)
            {
                p[2 * k] = magnitude[k] * cosine[k];
                p[2 * k + 1] = magnitude[k] * im[k];
            }
        }
    }
}

void makeMinimumPhase (const DspMatrix& gains, DspMatrix& target, int fftSize) noexcept
{
    const int n = fftSize / 2;

    for (int i = 0; i < gains.getNumRows(); ++i)
    {
        target.clearRow (i);
        double* row = target.getRowPointer (i);
        const double* g = gains.getRowPointer (i);

        logOf (g, row, (std::size_t) n + 1);

        cosineTransform (row, n);

        // The usual fold (c0, 2c1 … 2c(n−1), cn) gives magnitude G; half of it gives √G.
        row[0] *= 0.5;
        row[n] *= 0.5;
        forwardRealFft (row, fftSize);
    }

    target.unpackNyquist (fftSize);

    for (int i = 0; i < gains.getNumRows(); ++i)
        toPolar (target.getRowPointer (i), n + 1);
}

} // namespace velvra
