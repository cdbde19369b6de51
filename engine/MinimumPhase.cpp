// Homomorphic minimum-phase construction with the half cepstrum fold.
#include "MinimumPhase.h"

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
    VELVRA_VECTOR_CLONES void naturalLogs (const double* x, double* out, int count) noexcept
    {
#pragma omp simd
        for (int j = 0; j < count; ++j)
            out[j] = log (x[j]);
    }

    VELVRA_VECTOR_CLONES void toPolar (double* interleaved, int bins) noexcept
    {
        constexpr int chunk = 64;
        for (int start = 0; start < bins; start += chunk)
        {
            const int count = std::min (chunk, bins - start);
            double* p = interleaved + 2 * start;
            double re[chunk], im[chunk], magnitude[chunk];
            for (int k = 0; k < count; ++k)
            {
                re[k] = p[2 * k];
                im[k] = p[2 * k + 1];
            }
#pragma omp simd
            for (int k = 0; k < count; ++k)
                magnitude[k] = exp (re[k]);
#pragma omp simd
            for (int k = 0; k < count; ++k)
                re[k] = magnitude[k] * cos (im[k]);
#pragma omp simd
            for (int k = 0; k < count; ++k)
                im[k] = magnitude[k] * sin (im[k]);
            for (int k = 0; k < count; ++k)
            {
                p[2 * k] = re[k];
                p[2 * k + 1] = im[k];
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

        naturalLogs (g, row, n + 1);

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
